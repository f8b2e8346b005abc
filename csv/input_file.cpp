/*
 * Opens a path, decides from the opened descriptor whether it is a regular file, and hands out its
 * bytes piece by piece. open() must succeed before read() or rewind(); all three word their
 * failures through problem_of(), which uses the displayable path that open() stores first. The
 * descriptor stays with the object and is closed by its destructor, also when open() refuses what
 * it opened.
 */
#include "csv/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "csv/shown.h"

namespace csv {

namespace {

constexpr std::size_t PIECE = 1 << 16;

}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string InputFile::problem_of(int err) const {
    switch (err) {
    case ENOENT: return shown_path_ + " does not exist";
    case EACCES:
    case EPERM: return shown_path_ + " may not be read";
    case EISDIR: return shown_path_ + " is a folder";
    default: return shown_path_ + " cannot be read: " + std::strerror(err);
    }
}

bool InputFile::open(const std::string& path, std::string& problem) {
    shown_path_ = shown(path);
    // Without blocking, so that a pipe with no writer does not hold the
    // command; whether it is a regular file is asked of what was opened.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        problem = problem_of(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        problem = problem_of(errno);
        return false;
    }
    // Opening a folder read-only succeeds on POSIX systems, so EISDIR from open() cannot be relied
    // on here.
    if (S_ISDIR(st.st_mode)) {
        problem = shown_path_ + " is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = shown_path_ + " is not a regular file";
        return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool InputFile::read(std::string& piece, std::string& problem) {
    piece.resize(PIECE);
    for (;;) {
        ssize_t n = ::read(fd_, piece.data(), PIECE);
        if (n >= 0) {
            // Cuts the buffer to the bytes received; a count of 0 is the end of the file and
            // leaves piece empty.
            piece.resize(static_cast<std::size_t>(n));
            return true;
        }
        // A signal came before any byte was read, so nothing is lost by trying again.
        if (errno == EINTR) continue;
        piece.clear();
        problem = problem_of(errno);
        return false;
    }
}

bool InputFile::rewind(std::string& problem) {
    if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
    problem = problem_of(errno);
    return false;
}

}  // namespace csv
