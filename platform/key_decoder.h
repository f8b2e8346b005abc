// The key decoder: bytes from a terminal, and when they came, to key codes.
//
// It knows the sequences of xterm, VT terminals, tmux and the Linux console
// for every key of the key table (platform/key_codes.h), whatever the terminal's
// description lacks, and xterm's modified-key and CSI-u forms (which report
// Ctrl+Esc, Ctrl+Enter and Shift+Enter where the terminal can). F12 comes
// out as Ctrl+Esc. Typed characters arrive as UTF-8 and come out as their
// code-page-437 codes; one that has no such code comes out as KEY_UNMAPPED,
// for the caller to beep. Keys that have no code and unknown sequences are
// dropped whole.
//
// A lone Esc is told from the start of a sequence by time: bytes that follow
// an Esc within ESC_TIMEOUT_MS belong to it. feed() takes bytes as they
// arrive; when nothing more arrives, idle() at or after deadline() settles
// what is pending (an Esc becomes the Esc key, a cut-off sequence is
// dropped). feed() settles it as well when the new bytes come late.
// Times are milliseconds on any steady clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int KEY_UNMAPPED = -1;

class KeyDecoder {
public:
    static constexpr int ESC_TIMEOUT_MS = 25;

    void feed(std::string_view bytes, std::int64_t now_ms);
    void idle(std::int64_t now_ms);
    // When idle() will settle the pending bytes; -1 when none are pending.
    std::int64_t deadline() const;

    bool has_key() const { return !keys_.empty(); }
    int front() const { return keys_.front(); }  // has_key() must hold
    int pop();                                   // has_key() must hold

private:
    void decode(bool settle);

    std::string pending_;
    std::int64_t last_ms_ = 0;
    std::deque<int> keys_;
};

// The keys of bytes that all arrive at once, followed by a pause.
std::vector<int> decode_keys(std::string_view bytes);

}  // namespace platform
