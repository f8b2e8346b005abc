// A progress line on a terminal: "checking in.csv: 20000 of 99999 rows",
// redrawn in place at most ten times a second and wiped when the work ends
// (or the Progress goes). It shows only on a terminal and only for more
// than PROGRESS_FROM rows; otherwise it does nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace csv {

inline constexpr std::int64_t PROGRESS_FROM = 10000;

class Progress {
public:
    // terminal: where to draw, or nullptr for nowhere.
    Progress(std::ostream* terminal, std::string what, std::int64_t total);
    ~Progress() { end(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void step(std::int64_t done);
    void end();

private:
    void draw(std::int64_t done);

    std::ostream* terminal_;
    std::string what_;
    std::int64_t total_;
    std::size_t width_ = 0;  // of the line drawn last
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace csv
