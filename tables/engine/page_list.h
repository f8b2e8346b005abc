// The page list of a scrolling table: the records of the visible page, in
// key order, one entry a row (entry 1 is the top row), never more than the
// page size.
//
// An entry keeps a copy of chosen fields of the file's record buffer and the
// record's position, so that the file can be positioned exactly on the row's
// record again: take() copies the fields out of the buffer, put_back() copies
// the entry's key fields into it. The storage is allocated once, when the
// list is made; adding and removing entries never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/window.h"

namespace tables {

// One field of the record buffer that a page entry keeps; key fields are put
// back into the buffer before the file is positioned on the entry.
struct EntryField {
    screen::Var var;
    bool key = false;
};

class PageList {
public:
    // fields must outlive the list; capacity is the page size (1 or more).
    PageList(const std::vector<EntryField>& fields, int capacity);

    int capacity() const { return capacity_; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == capacity_; }
    void clear() {
        size_ = 0;
        first_ = 0;
    }

    // Entries from the buffer as it stands. Appending to a full list drops
    // the first entry, inserting at the front of a full list drops the last.
    void push_back(std::int64_t position);
    void push_front(std::int64_t position);

    // Entry i, 1 = the top row (1 <= i <= size()).
    std::int64_t position(int i) const;
    // Field f (index into the fields) of entry i: a text field's characters,
    // or a number field's units.
    std::string_view text(int i, int f) const;
    std::int64_t units(int i, int f) const;
    // Copies entry i's key fields into the record buffer.
    void put_back(int i) const;

private:
    int slot(int i) const { return (first_ + i - 1) % capacity_; }
    void take(int slot, std::int64_t position);
    const char* field_at(int i, int f) const;

    const std::vector<EntryField>& fields_;
    std::vector<std::size_t> offsets_;
    std::size_t stride_ = 0;
    int capacity_;
    int first_ = 0;
    int size_ = 0;
    std::vector<std::int64_t> positions_;
    std::vector<char> bytes_;
};

}  // namespace tables
