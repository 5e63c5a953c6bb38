#include "core/pipeline.h"

#include "core/numbers.h"

#include <cmath>
#include <cstdio>

namespace core {

bool IsBlankEntry(std::string_view text) {
    return text.find_first_not_of(' ') == text.npos;
}

// The calculations below run in extended precision and keep their results as
// doubles, step by step: the cut-off digits depend on exactly these roundings.
double PowerOf(double Base, double Exponent) {
    if (Base < 0) {
        // Through stdio: a file that includes <iostream> makes every start of the program set up
        // the standard streams and their locales, some 300 KiB of the C++ library in memory.
        std::fputs("****** ERROR NEGATIVE BASE ******\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    if (Base == 0)
        return Exponent == 0 ? 1 : 0;
    const double product = static_cast<double>(Exponent * std::log(static_cast<long double>(Base)));
    return static_cast<double>(std::exp(static_cast<long double>(product)));
}

double TruncateToSignificant(int Digits, double Value) {
    if (Value == 0)
        return 0; // no error at all is a valid answer
    const long double ln10 = std::log(10.0L);
    const double exponent =
        static_cast<double>(std::log(std::fabs(static_cast<long double>(Value))) / ln10);
    const double c = std::trunc(exponent);
    const double d = PowerOf(10, c);
    const double e = PowerOf(10, Digits) / 10;
    const double f = std::trunc(static_cast<double>(static_cast<long double>(e) * Value / d));
    return static_cast<double>(static_cast<long double>(f) / e * d);
}

std::string FormatResultLine(double Wavefront, double Surface, std::string_view decimalSeparator) {
    return std::string(6, ' ') + formatFixed(Wavefront, 6, 3, decimalSeparator) +
           std::string(23, ' ') + formatFixed(Surface, 6, 3, decimalSeparator) +
           std::string(6, ' ');
}

WaveError splitWaveError(double W) {
    const double Surface = TruncateToSignificant(2, W / 2);
    return {2 * Surface, Surface};
}

} // namespace core
