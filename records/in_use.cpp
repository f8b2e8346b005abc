#include "records/in_use.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "records/layout.h"

namespace records {

namespace {

// The bytes a database file's lock lives on: the pending byte, the
// reserved byte and the shared range after them.
constexpr off_t LOCK_FIRST = 0x40000000;
constexpr off_t LOCK_BYTES = 2 + 510;

}  // namespace

bool held_elsewhere(File f) {
    std::string path(file_def(f).name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = LOCK_FIRST;
    lock.l_len = LOCK_BYTES;
    bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace records
