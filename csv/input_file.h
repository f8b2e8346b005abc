// The CSV file an import reads, taken safely whatever the path names: a
// folder, a missing or unreadable file, a device, a pipe or a socket is
// refused with one line that says which ("d.csv is a folder"), and nothing
// waits on a pipe or throws. The file is read in pieces, not held whole.
#pragma once

#include <string>

namespace csv {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path for reading; false with the problem, the path shown as
    // shown.h shows outside text.
    bool open(const std::string& path, std::string& problem);
    // The next piece of the file into piece (empty at the end); false with
    // the problem when reading fails.
    bool read(std::string& piece, std::string& problem);
    // Back to the start, for a second reading.
    bool rewind(std::string& problem);

private:
    std::string problem_of(int err) const;

    int fd_ = -1;
    std::string shown_path_;
};

}  // namespace csv
