// Text<N>: a fixed-width text of N code-page-437 bytes, padded on the right
// with blanks. The record buffers hold their texts in it and the screen's
// fields bind to it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace values {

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
    Text& operator=(std::string_view s) {
        set(s);
        return *this;
    }
    void fill(char ch) { c.fill(ch); }
    std::string str() const { return std::string(c.data(), N); }  // all N characters
    std::string clip() const {                                    // without trailing blanks
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string(c.data(), n);
    }
    std::string_view view() const { return std::string_view(c.data(), N); }
    bool blank() const {
        for (char ch : c)
            if (ch != ' ') return false;
        return true;
    }
    char* data() { return c.data(); }
    const char* data() const { return c.data(); }
    friend bool operator==(const Text&, const Text&) = default;
};

}  // namespace values
