#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

// A small radix-2 fast Fourier transform for the diffraction picture: lengths are powers of two.
namespace optics {

using Complex = std::complex<double>;

enum class FftDirection { Forward, Inverse };

bool isPowerOfTwo(std::size_t n);

// The transform of one length and direction, its twiddle factors and bit-reversed order worked
// out once for many rows. Forward: X[k] = sum over n of x[n] exp(-2 pi i k n / N). Inverse:
// x[n] = (1 / N) times the sum over k of X[k] exp(+2 pi i k n / N), so that the one undoes the
// other. Throws std::invalid_argument when the length is not a power of two, or the data not of
// the planned length.
class Fft {
public:
    Fft(std::size_t n, FftDirection direction);
    std::size_t size() const { return n_; }
    // In place.
    void operator()(std::span<Complex> data) const;

private:
    std::size_t n_;
    bool inverse_;
    std::vector<Complex> twiddles_;
    std::vector<std::pair<std::size_t, std::size_t>> swaps_;
};

// One transform in place.
void fft(std::span<Complex> data, FftDirection direction);

// The two-dimensional transform of `rows` by `columns` values stored row by row: every row, then
// every column. Both counts must be powers of two.
void fft2(std::span<Complex> data, std::size_t rows, std::size_t columns, FftDirection direction);

} // namespace optics
