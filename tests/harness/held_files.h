// The four record files of the current folder held by another process, as
// a running CARLEDGER holds them: a child process opens them and waits, from
// construction until destruction (which kills it). opened() is false when
// the child could not open every file.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/record_file.h"

namespace harness {

class HeldFiles {
public:
    HeldFiles() {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            for (records::File f :
                 {records::File::RRCAT, records::File::ROSTER, records::File::SCALES, records::File::ROADNAME})
                records::file(f).open();
            char c = records::error_code() == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            for (;;) pause();
        }
        char c = 0;
        opened_ = child_ > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~HeldFiles() {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    bool opened() const { return opened_; }

private:
    pid_t child_ = -1;
    bool opened_ = false;
};

}  // namespace harness
