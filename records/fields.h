// Field types of the record buffers.
//
// Text<N> is a fixed-width text of N code-page-437 bytes, padded on the right
// with blanks. Decimal<I, P> is a signed fixed-point number with I digits
// before and P digits after the point, held exactly as an integer count of
// its smallest unit (units = value * 10^P); its range is +-(10^(I+P) - 1)
// units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {

template <std::size_t N>
struct Text {
    static constexpr std::size_t width = N;
    std::array<char, N> c{};

    Text() { fill(' '); }
    Text(std::string_view s) { set(s); }  // NOLINT: buffers take texts freely

    // The value cut or blank-padded to N characters.
    void set(std::string_view s) {
        for (std::size_t i = 0; i < N; ++i) c[i] = i < s.size() ? s[i] : ' ';
    }
    Text& operator=(std::string_view s) { set(s); return *this; }
    void fill(char ch) { c.fill(ch); }
    std::string str() const { return std::string(c.data(), N); }          // all N characters
    std::string clip() const {                                             // without trailing blanks
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string(c.data(), n);
    }
    std::string_view view() const { return std::string_view(c.data(), N); }
    bool blank() const {
        for (char ch : c) if (ch != ' ') return false;
        return true;
    }
    char* data() { return c.data(); }
    const char* data() const { return c.data(); }
    friend bool operator==(const Text&, const Text&) = default;
};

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

}  // namespace records
