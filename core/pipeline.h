#pragma once

#include <string>
#include <string_view>

// The arithmetic every estimate shares: the essential data, truncation to
// significant digits and the result line.
namespace core {

// What every estimate needs, read afresh from the main menu at each calculation.
struct EssentialData {
    double Wavelength = 0.0; // millimetres (entered in microns)
    double g = 0.0;          // grating line-pair spacing, millimetres
    double FNO = 0.0;        // F-number of the test beam
    bool IsInside = false;   // grating inside the convergence point
};

// True when the text holds nothing but plain spaces (a tab is not blank).
bool IsBlankEntry(std::string_view text);

// Base raised to Exponent through the logarithm, as the truncation expects:
// PowerOf(10, -1) lies two units in the last place below 0.1. A negative base
// is reported on standard output and gives 0.
double PowerOf(double Base, double Exponent);

// Cuts Value to Digits significant digits (Digits - 1 below magnitude 1),
// never rounding. Zero stays zero.
double TruncateToSignificant(int Digits, double Value);

// Six spaces, the wavefront error, 23 spaces, the surface error, six spaces;
// both in fixed notation with three decimals.
std::string FormatResultLine(double Wavefront, double Surface, std::string_view decimalSeparator);

// The surface error shown for a wave error W: half of W cut to two digits.
// The wavefront error shown is always twice it.
struct WaveError {
    double Wavefront;
    double Surface;
};
WaveError splitWaveError(double W);

} // namespace core
