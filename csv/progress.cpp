/*
 * Draws a row count over itself on a terminal. The constructor drops the terminal when total is
 * 10000 or less, and a null terminal turns step() and end() into no-ops.
 */
#include "csv/progress.h"

namespace csv {

Progress::Progress(std::ostream* terminal, std::string what, std::int64_t total)
    : terminal_(total > PROGRESS_FROM ? terminal : nullptr), what_(std::move(what)), total_(total) {}

void Progress::step(std::int64_t done) {
    // Reads the clock only when done is a multiple of 256, which keeps a call per row cheap.
    if (!terminal_ || (done & 255) != 0) return;
    auto now = std::chrono::steady_clock::now();
    // A width of 0 means nothing is drawn yet, so the first line does not wait.
    if (width_ != 0 && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    draw(done);
}

void Progress::draw(std::int64_t done) {
    std::string line = what_ + ": " + std::to_string(done) + " of " + std::to_string(total_) + " rows";
    std::string padded = "\r" + line;
    // Blanks cover the tail of a longer line drawn before.
    if (line.size() < width_) padded.append(width_ - line.size(), ' ');
    width_ = line.size();
    *terminal_ << padded << std::flush;
}

void Progress::end() {
    if (!terminal_ || width_ == 0) return;
    *terminal_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
    width_ = 0;
    terminal_ = nullptr;
}

}  // namespace csv
