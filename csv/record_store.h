// The checked records of an import, each a copy of a file's record buffer,
// kept in blocks so that the store never needs room for a second copy of
// itself while it grows.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

namespace csv {

class RecordStore {
public:
    explicit RecordStore(std::size_t size) : size_(size) {}
    std::size_t count() const { return count_; }
    char* at(std::size_t r) { return blocks_[r / BLOCK].get() + (r % BLOCK) * size_; }
    void push(const void* record) {
        if (count_ % BLOCK == 0) blocks_.push_back(std::make_unique_for_overwrite<char[]>(BLOCK * size_));
        std::memcpy(at(count_++), record, size_);
    }

private:
    static constexpr std::size_t BLOCK = 4096;
    std::size_t size_;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
};

}  // namespace csv
