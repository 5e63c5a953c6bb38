#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure that ends a click handler: the message goes into the error box.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline const char* const kDivisionByZero = "Floating point division by zero";
inline const char* const kInvalidOperation = "Invalid floating point operation";
inline const char* const kOverflow = "Floating point overflow";

// The error box ends a message with a full stop unless its last character
// already closes it: only characters above '.' (letters, digits, ':', '?',
// anything beyond ASCII) get one.
std::string withFullStop(const std::string& message);

} // namespace platform
