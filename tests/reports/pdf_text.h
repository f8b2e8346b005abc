// The pages of a PDF made by the print system's text filter, read back as
// lines of text at their columns.
//
// The filter embeds its font without a text map, so the glyph numbers that
// its page streams draw are turned back into characters through the
// embedded font's own character table (its TrueType cmap). Each line of a
// page is drawn as runs of glyphs at a position: the line is found from the
// run's height below the top margin, the column from its distance from the
// left margin, both in the filter's pitch (72/cpi points a character,
// 72/lpi a line). Blank lines are empty strings; trailing blanks are left
// out, as they are on paper.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "values/utf8.h"

namespace printed {

struct PdfPage {
    double width = 0, height = 0;    // points
    std::vector<std::string> lines;  // UTF-8, from line 1
};

struct PdfLayout {
    double cpi = 10.5, lpi = 6.4;
    double left = 18, top = 18;  // margins in points
};

namespace pdf_detail {

inline std::uint32_t be(std::string_view b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Glyph number to character, from the font's (3,1) format 4 or (3,10)
// format 12 table.
inline std::map<std::uint32_t, char32_t> glyph_characters(std::string_view ttf) {
    std::map<std::uint32_t, char32_t> glyphs;
    const std::uint32_t tables = be(ttf, 4, 2);
    std::size_t cmap = 0;
    for (std::uint32_t t = 0; t < tables; ++t)
        if (ttf.substr(12 + 16 * t, 4) == "cmap") cmap = be(ttf, 12 + 16 * t + 8, 4);
    if (!cmap) return glyphs;
    const std::uint32_t subtables = be(ttf, cmap + 2, 2);
    for (std::uint32_t s = 0; s < subtables; ++s) {
        const std::uint32_t platform = be(ttf, cmap + 4 + 8 * s, 2);
        const std::size_t at = cmap + be(ttf, cmap + 4 + 8 * s + 4, 4);
        if (platform != 3 && platform != 0) continue;
        const std::uint32_t format = be(ttf, at, 2);
        if (format == 4) {
            const std::uint32_t segs = be(ttf, at + 6, 2) / 2;
            const std::size_t ends = at + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                              offsets = deltas + 2 * segs;
            for (std::uint32_t i = 0; i < segs; ++i) {
                const std::uint32_t end = be(ttf, ends + 2 * i, 2), start = be(ttf, starts + 2 * i, 2);
                const std::uint32_t delta = be(ttf, deltas + 2 * i, 2), offset = be(ttf, offsets + 2 * i, 2);
                for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                    std::uint32_t g;
                    if (offset == 0) {
                        g = (c + delta) & 0xFFFF;
                    } else {
                        const std::size_t p = offsets + 2 * i + offset + 2 * (c - start);
                        g = be(ttf, p, 2);
                        if (g) g = (g + delta) & 0xFFFF;
                    }
                    if (g) glyphs.emplace(g, static_cast<char32_t>(c));
                }
            }
        } else if (format == 12) {
            const std::uint32_t groups = be(ttf, at + 12, 4);
            for (std::uint32_t i = 0; i < groups; ++i) {
                const std::size_t p = at + 16 + 12 * i;
                const std::uint32_t start = be(ttf, p, 4), end = be(ttf, p + 4, 4), g0 = be(ttf, p + 8, 4);
                for (std::uint32_t c = start; c <= end; ++c) glyphs.emplace(g0 + (c - start), static_cast<char32_t>(c));
            }
        }
    }
    return glyphs;
}

// Whole numbers after key in text: "key 12" gives {12}; "key [5 0 R 8 0 R]"
// gives {5, 0, 8, 0}; reading stops at the first other character.
inline std::vector<double> numbers_after(std::string_view text, std::string_view key) {
    std::vector<double> out;
    std::size_t at = text.find(key);
    if (at == std::string_view::npos) return out;
    at += key.size();
    for (;;) {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '[' || text[at] == 'R'))
            ++at;
        std::size_t end = at;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == '-'))
            ++end;
        if (end == at) return out;
        out.push_back(std::stod(std::string(text.substr(at, end - at))));
        at = end;
    }
}

class Objects {
public:
    explicit Objects(std::string pdf) : pdf_(std::move(pdf)) {}

    // The text of object n from "n 0 obj" to its end.
    std::string_view object(int n) const {
        const std::string head = std::to_string(n) + " 0 obj";
        std::size_t at = 0;
        for (;;) {
            at = pdf_.find(head, at);
            if (at == std::string::npos) return {};
            if (at == 0 || pdf_[at - 1] == '\n' || pdf_[at - 1] == '\r') break;
            ++at;
        }
        const std::size_t end = pdf_.find("endobj", at);
        return std::string_view(pdf_).substr(at, end - at);
    }
    // The number after key in dict, following "n 0 R" to its object.
    long number_after(std::string_view dict, std::string_view key) const {
        const std::vector<double> v = numbers_after(dict, key);
        if (v.empty()) return -1;
        if (v.size() < 2) return static_cast<long>(v[0]);
        const std::vector<double> inside = numbers_after(object(static_cast<int>(v[0])), "obj");
        return inside.empty() ? -1 : static_cast<long>(inside[0]);
    }
    // The bytes of stream object n (the filter writes them unfiltered).
    std::string_view stream(int n) const {
        const std::string_view obj = object(n);
        std::size_t at = obj.find("stream");
        if (at == std::string_view::npos) return {};
        at += 6;
        if (obj[at] == '\r') ++at;
        if (obj[at] == '\n') ++at;
        const long length = number_after(obj, "/Length ");
        if (length >= 0) return obj.substr(at, static_cast<std::size_t>(length));
        return obj.substr(at, obj.rfind("endstream") - at);
    }
    const std::string& text() const { return pdf_; }

private:
    std::string pdf_;
};

}  // namespace pdf_detail

inline std::vector<PdfPage> pdf_pages(std::string pdf, const PdfLayout& layout) {
    using namespace pdf_detail;
    const Objects objects(std::move(pdf));
    std::vector<PdfPage> pages;

    std::map<std::uint32_t, char32_t> glyphs;
    const std::vector<double> font = numbers_after(objects.text(), "/FontFile2");
    if (!font.empty()) glyphs = glyph_characters(objects.stream(static_cast<int>(font[0])));

    const std::vector<double> kids = numbers_after(objects.text(), "/Kids");
    for (std::size_t k = 0; k + 1 < kids.size(); k += 2) {  // "n 0 R" each
        const std::string_view page_obj = objects.object(static_cast<int>(kids[k]));
        PdfPage page;
        const std::vector<double> box = numbers_after(page_obj, "/MediaBox");
        if (box.size() >= 4) {
            page.width = box[2];
            page.height = box[3];
        }
        const std::vector<double> contents = numbers_after(page_obj, "/Contents");
        if (contents.empty()) continue;
        const std::string_view content = objects.stream(static_cast<int>(contents[0]));

        // Tokens: numbers are kept, "Td" takes the last two as the run's
        // position, "<hex>" then "Tj" draws the run.
        std::vector<std::u32string> lines;
        std::vector<double> operands;
        double x = 0, y = 0;
        std::string_view hex;
        std::size_t at = 0;
        while (at < content.size()) {
            while (at < content.size() && std::isspace(static_cast<unsigned char>(content[at]))) ++at;
            std::size_t end = at;
            while (end < content.size() && !std::isspace(static_cast<unsigned char>(content[end]))) ++end;
            const std::string_view token = content.substr(at, end - at);
            at = end;
            if (token.empty()) break;
            if (token == "Td" && operands.size() >= 2) {
                x = operands[operands.size() - 2];
                y = operands.back();
            } else if (token.front() == '<' && token.back() == '>') {
                hex = token.substr(1, token.size() - 2);
            } else if (token == "Tj") {
                const auto line =
                    static_cast<std::size_t>(std::floor((page.height - layout.top - y) * layout.lpi / 72));
                const auto col = static_cast<std::size_t>(std::lround((x - layout.left) * layout.cpi / 72));
                if (lines.size() <= line) lines.resize(line + 1);
                std::u32string& l = lines[line];
                for (std::size_t i = 0, c = col; i + 4 <= hex.size(); i += 4, ++c) {
                    const auto g = static_cast<std::uint32_t>(std::stoul(std::string(hex.substr(i, 4)), nullptr, 16));
                    const auto found = glyphs.find(g);
                    if (l.size() <= c) l.resize(c + 1, U' ');
                    l[c] = found == glyphs.end() ? U'?' : found->second;
                }
            }
            if (!token.empty() && (std::isdigit(static_cast<unsigned char>(token.front())) || token.front() == '-' ||
                                   token.front() == '.'))
                operands.push_back(std::stod(std::string(token)));
            else
                operands.clear();
        }
        for (std::u32string& l : lines) {
            while (!l.empty() && l.back() == U' ') l.pop_back();
            std::string utf8;
            for (char32_t u : l) values::utf8::append(utf8, u);
            page.lines.push_back(utf8);
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace printed
