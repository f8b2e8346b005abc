// The layout of the four record files as data: every field of a record
// buffer with its type and width, every key with its components, and the
// record file's name and prefix.
//
// The table is what the service stores, compares at open and encodes keys
// from; nothing else describes a record. A field reaches its buffer member
// through an accessor, so the tables stay bound to files.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "records/files.h"

namespace records {

enum class FieldKind { Text, Decimal };

struct FieldDef {
    std::string_view name;  // column name and the field's name after the prefix
    FieldKind kind;
    int width;                             // text: characters; decimal: digits before the point
    int places;                            // decimal: digits after the point
    char* (*text)(void* record);           // Text fields
    std::int64_t* (*units)(void* record);  // Decimal fields

    std::int64_t max_units() const {  // decimal range is +-max_units()
        std::int64_t m = 1;
        for (int i = 0; i < width + places; ++i) m *= 10;
        return m - 1;
    }
    // The bytes the field takes in a record: a text its characters, a
    // decimal its digits and sign packed two to a byte.
    constexpr int record_width() const { return kind == FieldKind::Text ? width : (width + places) / 2 + 1; }
};

inline constexpr int MAX_KEY_COMPONENTS = 5;

struct KeyDef {
    std::string_view name;               // index name; the key's name after the prefix
    int components[MAX_KEY_COMPONENTS];  // field numbers (0-based), in order
    int component_count;
    bool duplicates;
    bool upper;
    int length;  // sum of the component widths in the record
};

// A key as the layout writes it; key_def() counts its components and adds
// up their widths.
struct KeyParts {
    std::string_view name;
    std::initializer_list<int> components;
    bool duplicates = true;
    bool upper = true;
};

constexpr KeyDef key_def(std::span<const FieldDef> fields, KeyParts parts) {
    if (parts.components.size() == 0 || parts.components.size() > MAX_KEY_COMPONENTS)
        throw "a key has one to MAX_KEY_COMPONENTS components";
    KeyDef k{.name = parts.name,
             .components = {},
             .component_count = 0,
             .duplicates = parts.duplicates,
             .upper = parts.upper,
             .length = 0};
    for (int c : parts.components) {
        k.components[k.component_count++] = c;
        k.length += fields[static_cast<std::size_t>(c)].record_width();
    }
    return k;
}

// The bytes of a record: the widths of its fields added up.
constexpr int record_length(std::span<const FieldDef> fields) {
    int n = 0;
    for (const FieldDef& f : fields) n += f.record_width();
    return n;
}

struct FileDef {
    File id;
    std::string_view name;    // "ROSTER.DAT"
    std::string_view prefix;  // "ROS"
    int record_length;
    void* buffer;  // the global record buffer
    std::span<const FieldDef> fields;
    std::span<const KeyDef> keys;
    const FieldDef* notes;  // ROS.NOTES; nullptr for files without notes
};

// The layout version stored in every file. Opening upgrades a file of the
// version before (sql_text.h) and refuses any other.
inline constexpr int LAYOUT_VERSION = 2;

const FileDef& file_def(File f);

// The fields a key is made of, in key order.
std::vector<const FieldDef*> key_fields(Key key);

}  // namespace records
