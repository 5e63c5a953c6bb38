/*
 * Computes power-of-two Fourier transforms in place by reordering the values and then merging ever
 * longer sub-transforms. The constructor checks the length and prepares the twiddles and swaps,
 * which the call operator only reads, so one plan serves many rows. The two-dimensional transform
 * builds one plan per axis and runs the rows before the columns, while the single transform builds
 * a plan for one use.
 */
#include "optics/fft.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace optics {

bool isPowerOfTwo(std::size_t n) {
    // Taking one away flips the lowest set bit and all below it, so the AND is zero only for a
    // single set bit; zero would pass too and is excluded first.
    return n != 0 && (n & (n - 1)) == 0;
}

Fft::Fft(std::size_t n, FftDirection direction)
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
    // j follows i with its bits reversed, by adding one from the top bit down with the carry
    // moving right. For n = 8, j runs 4, 2, 6, 1, 5, 3, 7.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Keeps each pair once; listing it again from the other side would undo the swap.
        if (i < j)
            swaps_.emplace_back(i, j);
    }
}

void Fft::operator()(std::span<Complex> values) const {
    if (values.size() != n_)
        throw std::invalid_argument("FFT data is not of the planned length");
    Complex* data = values.data();
    for (const auto& [i, j] : swaps_)
        std::swap(data[i], data[j]);
    for (std::size_t length = 2; length <= n_; length <<= 1) {
        const std::size_t half = length / 2;
        // The table holds the full length's angles, so shorter stages stride through it: with n_ =
        // 8 and length 4, k = 1 takes entry 2, a quarter turn.
        const std::size_t step = n_ / length;
        for (std::size_t start = 0; start < n_; start += length) {
            for (std::size_t k = 0; k < half; ++k) {
                // Written out: the library's complex product checks for infinities and NaNs on
                // every call, which costs more than the product.
                const Complex w = twiddles_[k * step];
                const Complex v = data[start + k + half];
                const Complex t(w.real() * v.real() - w.imag() * v.imag(),
                                w.real() * v.imag() + w.imag() * v.real());
                // The upper value goes first, since it needs data[start + k] before the next line
                // changes it.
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

void fft(std::span<Complex> data, FftDirection direction) {
    Fft(data.size(), direction)(data);
}

void fft2(std::span<Complex> data, std::size_t rows, std::size_t columns, FftDirection direction) {
    if (data.size() != rows * columns)
        throw std::invalid_argument("FFT data does not hold rows times columns values");
    const Fft alongRows(columns, direction);
    const Fft alongColumns(rows, direction);
    for (std::size_t r = 0; r < rows; ++r)
        alongRows(data.subspan(r * columns, columns));
    // Columns are gathered a block at a time into contiguous buffers, transformed and put back:
    // a block's values share cache lines, where one column at a time would load a line per value.
    constexpr std::size_t kBlock = 8;
    std::vector<Complex> block(rows * kBlock);
    for (std::size_t first = 0; first < columns; first += kBlock) {
        // Narrower than a block only when there are fewer than eight columns.
        const std::size_t width = std::min(kBlock, columns - first);
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < width; ++c)
                block[c * rows + r] = data[r * columns + first + c];
        for (std::size_t c = 0; c < width; ++c)
            alongColumns(std::span<Complex>(block).subspan(c * rows, rows));
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < width; ++c)
                data[r * columns + first + c] = block[c * rows + r];
    }
}

} // namespace optics
