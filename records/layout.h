// The layout of the four record files as data: every field of a record
// buffer with its type and width, every key with its components, and the
// record file's name and prefix.
//
// The table is what the service stores, compares at open and encodes keys
// from; nothing else describes a record. A field reaches its buffer member
// through an accessor, so the tables stay bound to files.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "records/files.h"

namespace records {

enum class FieldKind { Text, Decimal };

struct FieldDef {
    std::string_view name;      // column name and the field's name after the prefix
    FieldKind kind;
    int width;                  // text: characters; decimal: digits before the point
    int places;                 // decimal: digits after the point
    char* (*text)(void* record);                // Text fields
    std::int64_t* (*units)(void* record);       // Decimal fields

    std::int64_t max_units() const {            // decimal range is +-max_units()
        std::int64_t m = 1;
        for (int i = 0; i < width + places; ++i) m *= 10;
        return m - 1;
    }
};

inline constexpr int MAX_KEY_COMPONENTS = 5;

struct KeyDef {
    std::string_view name;              // index name; the key's name after the prefix
    int components[MAX_KEY_COMPONENTS]; // field numbers (0-based), in order
    int component_count;
    bool duplicates;
    bool upper;
    int length;                         // sum of the component widths in the record
};

struct FileDef {
    File id;
    std::string_view name;      // "ROSTER.DAT"
    std::string_view prefix;    // "ROS"
    int record_length;
    void* buffer;               // the global record buffer
    std::span<const FieldDef> fields;
    std::span<const KeyDef> keys;
    const FieldDef* notes;      // ROS.NOTES; nullptr for files without notes
};

// The layout version stored in every file. Opening upgrades a file of the
// version before (sql_text.h) and refuses any other.
inline constexpr int LAYOUT_VERSION = 2;

const FileDef& file_def(File f);

}  // namespace records
