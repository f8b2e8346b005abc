/*
 * Stores a print job in a temporary file and falls back to memory when the file fails. The file
 * holds the first file_bytes_ bytes and memory_ all that follow, so read() gives the file's part
 * first and then the memory's. Once a file write has failed, append() keeps to memory until
 * clear().
 */
#include "platform/print_spool.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t PIECE = 64 * 1024;

}  // namespace

int open_unnamed_temporary() {
    const char* env = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    const std::string dir = env && *env ? env : "/tmp";
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // File systems without O_TMPFILE: a named file, unlinked at once.
    std::string path = dir + "/carledger-XXXXXX";
    // mkostemp() writes the final name into path, which unlink() then needs.
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    return fd;
}

PrintSpool::~PrintSpool() {
    if (fd_ >= 0) ::close(fd_);
}

void PrintSpool::append(std::string_view bytes) {
    if (bytes.empty()) return;
    // Bytes already in memory keep later ones out of the file, or the job's order would break.
    if (memory_.empty() && !file_failed_) {
        if (fd_ < 0) fd_ = open_unnamed_temporary();
        // Seeking first matters after clear(), since truncating a file does not move its offset.
        if (fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(file_bytes_), SEEK_SET) >= 0 && write_all(fd_, bytes)) {
            file_bytes_ += bytes.size();
            return;
        }
        // What a failed write left in the file lies past file_bytes_: it is
        // never read back, and the rest of the job stays in memory.
        file_failed_ = true;
    }
    memory_ += bytes;
}

// pread() leaves the offset alone, so the job can be read repeatedly. A file part of 150000 bytes
// comes as 65536, 65536 and 18928 when no read falls short. On false, each() may already have had
// some pieces.
bool PrintSpool::read(const std::function<void(std::string_view)>& each) const {
    if (file_bytes_ > 0) {
        std::string piece(PIECE, '\0');
        std::uint64_t at = 0;
        while (at < file_bytes_) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(PIECE, file_bytes_ - at));
            const ssize_t n = ::pread(fd_, piece.data(), want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            each(std::string_view(piece.data(), static_cast<std::size_t>(n)));
            at += static_cast<std::uint64_t>(n);
        }
    }
    for (std::size_t at = 0; at < memory_.size(); at += PIECE) each(std::string_view(memory_).substr(at, PIECE));
    return true;
}

std::string PrintSpool::str() const {
    std::string all;
    all.reserve(static_cast<std::size_t>(size()));
    read([&](std::string_view piece) { all += piece; });
    return all;
}

void PrintSpool::clear() {
    // The emptied file is used again; if it cannot be emptied it is closed, and the next append()
    // opens another.
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    file_bytes_ = 0;
    file_failed_ = false;
    memory_.clear();
    memory_.shrink_to_fit();
}

}  // namespace platform
