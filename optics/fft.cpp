#include "optics/fft.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace optics {

namespace {

// The bit-reversed order and the twiddle factors of one length, worked out once and used for
// every row or column of that length.
class Plan {
public:
    Plan(std::size_t n, FftDirection direction)
        : n_(n), inverse_(direction == FftDirection::Inverse) {
        if (!isPowerOfTwo(n))
            throw std::invalid_argument("FFT length must be a power of two");
        const double sign = inverse_ ? 1.0 : -1.0;
        twiddles_.resize(n / 2);
        for (std::size_t k = 0; k < n / 2; ++k) {
            const double angle = sign * 2.0 * M_PI * double(k) / double(n);
            twiddles_[k] = Complex(std::cos(angle), std::sin(angle));
        }
        swaps_.reserve(n / 2);
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                swaps_.emplace_back(i, j);
        }
    }

    // Transforms the n values from data on, in place.
    void run(Complex* data) const {
        for (const auto& [i, j] : swaps_)
            std::swap(data[i], data[j]);
        for (std::size_t length = 2; length <= n_; length <<= 1) {
            const std::size_t half = length / 2;
            const std::size_t step = n_ / length;
            for (std::size_t start = 0; start < n_; start += length) {
                for (std::size_t k = 0; k < half; ++k) {
                    const Complex t = twiddles_[k * step] * data[start + k + half];
                    data[start + k + half] = data[start + k] - t;
                    data[start + k] += t;
                }
            }
        }
        if (inverse_) {
            const double scale = 1.0 / double(n_);
            for (std::size_t i = 0; i < n_; ++i)
                data[i] *= scale;
        }
    }

private:
    std::size_t n_;
    bool inverse_;
    std::vector<Complex> twiddles_;
    std::vector<std::pair<std::size_t, std::size_t>> swaps_;
};

} // namespace

bool isPowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

void fft(std::span<Complex> data, FftDirection direction) {
    Plan(data.size(), direction).run(data.data());
}

void fft2(std::span<Complex> data, std::size_t rows, std::size_t columns, FftDirection direction) {
    if (data.size() != rows * columns)
        throw std::invalid_argument("FFT data does not hold rows times columns values");
    const Plan alongRows(columns, direction);
    const Plan alongColumns(rows, direction);
    for (std::size_t r = 0; r < rows; ++r)
        alongRows.run(data.data() + r * columns);
    // Each column is gathered into a contiguous buffer, transformed and put back.
    std::vector<Complex> column(rows);
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < rows; ++r)
            column[r] = data[r * columns + c];
        alongColumns.run(column.data());
        for (std::size_t r = 0; r < rows; ++r)
            data[r * columns + c] = column[r];
    }
}

} // namespace optics
