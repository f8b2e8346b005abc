// A fresh temporary folder as the current folder, for as long as the object
// lives: made empty under the system's temporary folder, entered on
// construction; on destruction the previous current folder is entered again
// and the folder is removed with everything in it, also when a test took
// away its write permission. Throws std::runtime_error when no folder can be
// made. Needs nothing of the program, so that every test program can use it.
//
//   {
//       harness::TempFolder folder;
//       std::ofstream("ROSTER.DAT") << "x";  // folder.path() / "ROSTER.DAT"
//   }                                        // back where it was; folder gone
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace harness {

class TempFolder {
public:
    TempFolder() : previous_(std::filesystem::current_path()) {
        std::string name = (std::filesystem::temp_directory_path() / "carledger-test-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder: " + name);
        path_ = name;
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace harness
