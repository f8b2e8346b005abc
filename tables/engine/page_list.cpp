/*
 * Keeps the page as a ring of fixed-size byte records in one block, so scrolling by a row
 * overwrites one slot and moves no other entry. take() fills a slot from the record buffer, and
 * slot() turns a row number into a place in the ring, counting from first_.
 */
#include "tables/engine/page_list.h"

#include <cstring>

namespace tables {

namespace {

std::size_t field_size(const screen::Var& var) {
    return var.kind == screen::Var::Kind::Number ? sizeof(std::int64_t) : static_cast<std::size_t>(var.length);
}

}  // namespace

PageList::PageList(const std::vector<EntryField>& fields, int capacity)
    : fields_(fields), capacity_(capacity < 1 ? 1 : capacity) {
    for (const EntryField& f : fields_) {
        offsets_.push_back(stride_);
        // Fields are packed without padding: a text of 5 and then a number get offsets 0 and 5,
        // and a stride of 13.
        stride_ += field_size(f.var);
    }
    positions_.assign(static_cast<std::size_t>(capacity_), 0);
    bytes_.assign(stride_ * static_cast<std::size_t>(capacity_), ' ');
}

void PageList::take(int s, std::int64_t position) {
    positions_[static_cast<std::size_t>(s)] = position;
    char* out = bytes_.data() + stride_ * static_cast<std::size_t>(s);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const screen::Var& var = fields_[f].var;
        if (var.kind == screen::Var::Kind::Number)
            std::memcpy(out + offsets_[f], var.units, sizeof(std::int64_t));
        else
            std::memcpy(out + offsets_[f], var.text, static_cast<std::size_t>(var.length));
    }
}

void PageList::push_back(std::int64_t position) {
    if (full()) {
        // With capacity 3 and first_ 0, first_ becomes 1 and the new entry 3 goes to slot 0, which
        // the dropped entry held.
        first_ = (first_ + 1) % capacity_;
        --size_;
    }
    ++size_;
    take(slot(size_), position);
}

void PageList::push_front(std::int64_t position) {
    if (full()) --size_;
    // Adding the capacity keeps the remainder from going negative: 0 steps back to 2 when the
    // capacity is 3.
    first_ = (first_ + capacity_ - 1) % capacity_;
    ++size_;
    take(first_, position);
}

std::int64_t PageList::position(int i) const { return positions_[static_cast<std::size_t>(slot(i))]; }

const char* PageList::field_at(int i, int f) const {
    return bytes_.data() + stride_ * static_cast<std::size_t>(slot(i)) + offsets_[static_cast<std::size_t>(f)];
}

std::string_view PageList::text(int i, int f) const {
    return std::string_view(field_at(i, f), static_cast<std::size_t>(fields_[static_cast<std::size_t>(f)].var.length));
}

std::int64_t PageList::units(int i, int f) const {
    std::int64_t u = 0;
    // A number may start at an unaligned byte, so it is copied out, not read through a pointer.
    std::memcpy(&u, field_at(i, f), sizeof u);
    return u;
}

void PageList::put_back(int i) const {
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const EntryField& field = fields_[f];
        if (!field.key) continue;
        const char* in = field_at(i, static_cast<int>(f));
        if (field.var.kind == screen::Var::Kind::Number)
            std::memcpy(field.var.units, in, sizeof(std::int64_t));
        else
            std::memcpy(field.var.text, in, static_cast<std::size_t>(field.var.length));
    }
}

}  // namespace tables
