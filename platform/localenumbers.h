#pragma once

#include <QString>

// The number rules applied with the decimal separator of the user's locale.
namespace platform {

QString decimalSeparator();

// Text to number; throws PlatformError with the platform's message.
double strToFloat(const QString& text);

// The general format with 15 significant digits.
QString floatToStr(double value);

} // namespace platform
