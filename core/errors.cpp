/*
 * Closes messages for display; an empty one stays empty, and UTF-8 endings, compared unsigned, get
 * a stop.
 */
#include "core/errors.h"

namespace core {

std::string withFullStop(const std::string& message) {
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}

} // namespace core
