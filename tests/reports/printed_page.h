// Reading a print job back as the paper shows it.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace printed {

// The job's lines as printed: split at line feeds, a carriage return going
// back to column 1 (later bytes overwrite), trailing blanks left out.
inline std::vector<std::string> lines(std::string_view job) {
    std::vector<std::string> out(1);
    std::size_t col = 0;
    for (char c : job) {
        if (c == '\n') {
            out.emplace_back();
            continue;  // down one line, same column
        }
        std::string& l = out.back();
        if (c == '\r') {
            col = 0;
            continue;
        }
        if (l.size() < col) l.resize(col, ' ');
        if (col < l.size())
            l[col] = c;
        else
            l += c;
        ++col;
    }
    for (std::string& l : out) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
    }
    out.pop_back();  // what follows the last line feed is not a finished line
    return out;
}

// A line made of texts at 1-based columns, blanks between, trailing blanks
// left out.
inline std::string at(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    std::string l;
    for (const auto& [col, text] : pieces) {
        l.resize(static_cast<std::size_t>(col - 1), ' ');
        l += text;
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l;
}

// value right-aligned in width columns.
inline std::string right(std::string_view value, int width) {
    return std::string(static_cast<std::size_t>(width) - value.size(), ' ') + std::string(value);
}

inline int line_feeds(std::string_view job) {
    int n = 0;
    for (char c : job) n += c == '\n';
    return n;
}

}  // namespace printed

namespace printed {

// Every line equal, reported by line number (1-based).
inline ::testing::AssertionResult same_lines(const std::vector<std::string>& actual,
                                             const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string a = i < actual.size() ? actual[i] : "<no line>";
        const std::string e = i < expected.size() ? expected[i] : "<no line>";
        if (a != e)
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << ":\n  printed  \"" << a << "\"\n  expected \"" << e << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace printed
