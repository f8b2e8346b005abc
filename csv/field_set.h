// Some fields of a file's records, compared and hashed as a whole.
//
// same() tells whether two records hold the same values in the fields,
// low values comparing as the blanks the forms show them as. hash() makes
// two 64-bit hashes of the fields' bytes as they stand: records with equal
// fields and no low values hash alike, so that equal hashes mark the one
// record worth comparing, and an import can tell a row unchanged from its
// stored record's hash (two records that differ hash alike about once in
// 2^128).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "records/layout.h"

namespace csv {

struct Hash {
    std::uint64_t a = 0, b = 0;
    friend bool operator==(const Hash&, const Hash&) = default;
};

class FieldSet {
public:
    FieldSet() = default;
    // The fields of d (the notes among them) that pick takes.
    FieldSet(const records::FileDef& d, const std::function<bool(const records::FieldDef&)>& pick);

    bool same(const void* a, const void* b) const;
    Hash hash(const void* record) const;

private:
    struct Span {
        std::size_t offset;  // from the start of the record
        std::size_t length;
        bool text;
    };
    std::vector<Span> spans_;
};

}  // namespace csv
