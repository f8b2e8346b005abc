/*
 * Reduces the chosen fields to byte spans counted from the record's start, so that records can be
 * compared and hashed wherever they lie in memory, not just in the file's own buffer. The
 * constructor makes the spans, and same() and hash() go through them in that order.
 */
#include "csv/field_set.h"

#include <cstring>

namespace csv {

FieldSet::FieldSet(const records::FileDef& d, const std::function<bool(const records::FieldDef&)>& pick) {
    char* base = static_cast<char*>(d.buffer);
    auto add = [&](const records::FieldDef& f) {
        if (!pick(f)) return;
        // A Decimal is held as a 64-bit integer, so its span is 8 bytes whatever the field's
        // width.
        if (f.kind == records::FieldKind::Decimal)
            spans_.push_back(
                {static_cast<std::size_t>(reinterpret_cast<char*>(f.units(base)) - base), sizeof(std::int64_t), false});
        else
            spans_.push_back({static_cast<std::size_t>(f.text(base) - base), static_cast<std::size_t>(f.width), true});
    };
    for (const records::FieldDef& f : d.fields) add(f);
    if (d.notes) add(*d.notes);
}

bool FieldSet::same(const void* a, const void* b) const {
    auto shown = [](char c) { return c == '\0' ? ' ' : c; };
    for (const Span& s : spans_) {
        const char* x = static_cast<const char*>(a) + s.offset;
        const char* y = static_cast<const char*>(b) + s.offset;
        if (std::memcmp(x, y, s.length) == 0) continue;
        if (!s.text) return false;
        for (std::size_t i = 0; i < s.length; ++i)
            if (shown(x[i]) != shown(y[i])) return false;
    }
    return true;
}

Hash FieldSet::hash(const void* record) const {
    Hash h{1469598103934665603ull, 0x9E3779B97F4A7C15ull};
    auto mix = [&](std::uint64_t w) {
        h.a = (h.a ^ w) * 0x100000001B3ull;
        h.a ^= h.a >> 32;
        h.b = (h.b ^ w) * 0xFF51AFD7ED558CCDull;
        h.b ^= h.b >> 29;
    };
    for (const Span& s : spans_) {
        const char* p = static_cast<const char*>(record) + s.offset;
        std::size_t i = 0;
        for (; i + 8 <= s.length; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            mix(w);
        }
        // The bytes left over make one last word, filled up with zeros: a span of 20 bytes gives
        // two words of 8 and one holding the last 4.
        std::uint64_t w = 0;
        for (std::size_t k = 0; i + k < s.length; ++k)
            w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i + k])) << (8 * k);
        mix(w);
    }
    return h;
}

}  // namespace csv
