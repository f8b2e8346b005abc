// Decimal<I, P>: a signed fixed-point number with I digits before and P
// digits after the point, held exactly as an integer count of its smallest
// unit (units = value * 10^P); its range is +-(10^(I+P) - 1) units. The
// record buffers hold their numbers in it and the screen's fields bind to it.
#pragma once

#include <compare>
#include <cstdint>

namespace values {

template <int I, int P>
struct Decimal {
    static constexpr int int_digits = I;
    static constexpr int places = P;
    static constexpr std::int64_t max_units() {
        std::int64_t m = 1;
        for (int i = 0; i < I + P; ++i) m *= 10;
        return m - 1;
    }
    std::int64_t units = 0;

    Decimal() = default;
    explicit Decimal(std::int64_t u) : units(u) {}
    friend bool operator==(const Decimal&, const Decimal&) = default;
    friend auto operator<=>(const Decimal&, const Decimal&) = default;
};

}  // namespace values
