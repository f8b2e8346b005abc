// A print job's bytes, spooled to an unnamed temporary file.
//
// append() adds bytes at the end; read() gives the whole job again from its
// first byte, in pieces, as often as asked (a printer that is retried sends
// the job again). The file lives in $TMPDIR (else /tmp), has no name, and
// goes away when the spool is destroyed or the program ends. When no file
// can be made or written (a full or read-only temporary folder), the rest of
// the job is held in memory instead, so that no byte is lost.
//
// clear() empties the spool for the next job.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/write_all.h"

namespace platform {

class PrintSpool {
public:
    PrintSpool() = default;
    ~PrintSpool();
    PrintSpool(const PrintSpool&) = delete;
    PrintSpool& operator=(const PrintSpool&) = delete;

    void append(std::string_view bytes);
    std::uint64_t size() const { return file_bytes_ + memory_.size(); }
    bool empty() const { return size() == 0; }

    // Calls each() for the job's bytes in order, in pieces of at most 64 KiB;
    // false when the file could not be read back.
    bool read(const std::function<void(std::string_view)>& each) const;
    // The whole job in memory: for small jobs (tests).
    std::string str() const;

    void clear();

private:
    int fd_ = -1;
    bool file_failed_ = false;
    std::uint64_t file_bytes_ = 0;
    std::string memory_;
};

// Opens an unnamed temporary file for reading and writing in $TMPDIR (else
// /tmp); -1 when none can be made. The caller closes it.
int open_unnamed_temporary();

}  // namespace platform
