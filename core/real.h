#pragma once

#include "core/errors.h"

#include <cmath>

namespace core {

// A double whose arithmetic stops with the classic floating point faults
// instead of producing an infinity or a NaN, so that a bad entry (a zero
// F-number, a huge spacing) ends the calculation with a message.
class Real {
public:
    Real(double value = 0.0) : value_(value) {}
    double value() const { return value_; }

    friend Real operator+(Real a, Real b) { return checked(a.value_ + b.value_); }
    friend Real operator-(Real a, Real b) { return checked(a.value_ - b.value_); }
    friend Real operator*(Real a, Real b) { return checked(a.value_ * b.value_); }
    friend Real operator/(Real a, Real b) {
        if (b.value_ == 0.0)
            throw PlatformError(a.value_ == 0.0 ? kInvalidOperation : kDivisionByZero);
        return checked(a.value_ / b.value_);
    }
    friend Real operator-(Real a) { return Real(-a.value_); }
    friend Real abs(Real a) { return Real(std::fabs(a.value_)); }

private:
    static Real checked(double result) {
        if (std::isinf(result))
            throw PlatformError(kOverflow);
        if (std::isnan(result))
            throw PlatformError(kInvalidOperation);
        return Real(result);
    }

    double value_;
};

} // namespace core
