/*
 * Builds a key's byte string by appending its components in order, each at a fixed width so that
 * later ones line up, and compares texts under the same case folding.
 */
#include "records/key_value.h"

#include "values/ascii.h"

namespace records {

namespace {

int decimal_bytes(const FieldDef& field) {
    // Takes the first size whose signed range holds max: five digits give 99999, which is past
    // 32767, so 3 bytes.
    std::int64_t max = field.max_units();
    int bytes = 1;
    while (bytes < 8 && (std::int64_t{1} << (8 * bytes - 1)) <= max) ++bytes;
    return bytes;
}

}  // namespace

void encode_text_component(const char* text, int width, bool upper, std::string& out) {
    for (int i = 0; i < width; ++i) {
        char c = text[i];
        if (upper) c = values::to_upper(c);
        out.push_back(c);
    }
}

bool same_key_text(const char* a, const char* b, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        if (values::to_upper(a[i]) != values::to_upper(b[i])) return false;
    return true;
}

void encode_decimal_component(std::int64_t units, const FieldDef& field, std::string& out) {
    // Values beyond the digits (which no form lets through) keep their
    // order as far as the bytes reach.
    int bytes = decimal_bytes(field);
    if (bytes < 8) {
        std::int64_t reach = (std::int64_t{1} << (8 * bytes - 1)) - 1;
        if (units > reach) units = reach;
        if (units < -reach) units = -reach;
    }
    // Adding half the range puts negatives below positives for memcmp: in 3 bytes -1 becomes 7F FF
    // FF, 0 becomes 80 00 00 and 1 becomes 80 00 01.
    auto biased = static_cast<std::uint64_t>(units) + (std::uint64_t{1} << (8 * bytes - 1));
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((biased >> (8 * i)) & 0xFF));
}

void encode_key(const FileDef& f, const KeyDef& k, const void* record, std::string& out) {
    out.clear();
    // The field accessors take a mutable pointer; the record is just read here.
    void* r = const_cast<void*>(record);
    for (int c = 0; c < k.component_count; ++c) {
        const FieldDef& field = f.fields[k.components[c]];
        if (field.kind == FieldKind::Text)
            encode_text_component(field.text(r), field.width, k.upper, out);
        else
            encode_decimal_component(*field.units(r), field, out);
    }
}

}  // namespace records
