#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace core {

// A failure that ends a click handler: the message goes into the error box.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message)
        : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

    // The whole message. what() ends at the first NUL character, and a
    // message that quotes an entry may hold one.
    const std::string& message() const { return *message_; }

private:
    std::shared_ptr<const std::string> message_; // shared: copying an exception never throws
};

inline const char* const kDivisionByZero = "Floating point division by zero";
inline const char* const kInvalidOperation = "Invalid floating point operation";
inline const char* const kOverflow = "Floating point overflow";

// The error box ends a message with a full stop unless its last character
// already closes it: only characters above '.' (letters, digits, ':', '?',
// anything beyond ASCII) get one.
std::string withFullStop(const std::string& message);

} // namespace core
