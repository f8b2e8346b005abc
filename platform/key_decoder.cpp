#include "platform/key_decoder.h"

#include "platform/key_codes.h"
#include "values/ascii.h"
#include "values/cp437.h"
#include "values/utf8.h"

#include <optional>

namespace platform {

namespace k = platform::keys;

namespace {

// Keys that take modifiers; the terminal names them by number or letter.
// clang-format off
enum class Named {
    None, Up, Down, Left, Right, Home, End, Ins, Del, PgUp, PgDn, Keypad5,
    Tab, Esc, Enter, Backspace, Space, KpStar, KpMinus, KpPlus, Fn,
};
// clang-format on

struct Mods {
    bool shift = false, alt = false, ctrl = false, other = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 and up others);
// Caps Lock and Num Lock (64, 128 in the CSI-u form) do not count.
Mods mods_of(long param) {
    Mods m;
    if (param < 1) return m;
    long bits = (param - 1) & ~(64L | 128L);
    m.shift = bits & 1;
    m.alt = bits & 2;
    m.ctrl = bits & 4;
    m.other = bits & ~7L;
    return m;
}

// 0 when the combination has no code.
int named_key(Named key, int fn, Mods m) {
    if (m.other) return 0;
    switch (key) {
    case Named::None:
    case Named::Keypad5: return 0;
    case Named::Fn:
        if (m.alt) return k::ALT_F(fn);
        if (m.ctrl) return k::CTRL_F(fn);
        if (m.shift) return k::SHIFT_F(fn);
        return fn == 12 ? k::CTRL_ESC : k::F(fn);
    case Named::Up:
    case Named::Down: return m.alt || m.ctrl ? 0 : (key == Named::Up ? k::UP : k::DOWN);
    case Named::Left: return m.alt ? 0 : m.ctrl ? k::CTRL_LEFT : k::LEFT;
    case Named::Right: return m.alt ? 0 : m.ctrl ? k::CTRL_RIGHT : k::RIGHT;
    case Named::Home: return m.alt ? 0 : m.ctrl ? k::CTRL_HOME : k::HOME;
    case Named::End: return m.alt ? 0 : m.ctrl ? k::CTRL_END : k::END;
    case Named::PgUp: return m.alt ? 0 : m.ctrl ? k::CTRL_PGUP : k::PGUP;
    case Named::PgDn: return m.alt ? 0 : m.ctrl ? k::CTRL_PGDN : k::PGDN;
    case Named::Ins: return m.alt || m.ctrl ? 0 : k::INS;
    case Named::Del: return m.alt || m.ctrl ? 0 : k::DEL;
    case Named::Tab: return m.alt || m.ctrl ? 0 : m.shift ? k::SHIFT_TAB : k::TAB;
    case Named::Esc: return m.alt ? 0 : m.ctrl ? k::CTRL_ESC : m.shift ? k::SHIFT_ESC : k::ESC;
    case Named::Enter: return m.alt ? 0 : m.ctrl ? k::CTRL_ENTER : m.shift ? k::SHIFT_ENTER : k::ENTER;
    case Named::Backspace: return m.alt ? 0 : m.ctrl ? k::CTRL_BACKSPACE : m.shift ? k::SHIFT_BACKSPACE : k::BACKSPACE;
    case Named::Space: return m.alt ? 0 : m.ctrl ? k::CTRL_SPACE : m.shift ? k::SHIFT_SPACE : ' ';
    case Named::KpStar:  // Ctrl with the keypad * is Ctrl+PrtSc on a PC keyboard
        return m.alt ? 0 : m.ctrl ? k::CTRL_PRTSC : k::KP_STAR;
    case Named::KpMinus: return m.alt || m.ctrl ? 0 : m.shift ? k::SHIFT_KP_MINUS : k::KP_MINUS;
    case Named::KpPlus: return m.alt || m.ctrl ? 0 : m.shift ? k::SHIFT_KP_PLUS : k::KP_PLUS;
    }
    return 0;
}

bool is_letter(char32_t c) {
    return c < 0x80 && (values::is_lower(static_cast<char>(c)) || values::is_upper(static_cast<char>(c)));
}
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

int alt_char(char32_t c) {
    if (is_letter(c)) return k::alt(static_cast<char>(c));
    if (is_digit(c)) return k::alt_digit(static_cast<int>(c - '0'));
    if (c == '-') return k::ALT_MINUS;
    if (c == '=') return k::ALT_EQUALS;
    return 0;
}

int ctrl_char(char32_t c) {
    if (is_letter(c)) return k::ctrl(static_cast<char>(c));
    // clang-format off
    switch (c) {
    case '2': case '@': return k::CTRL_2;
    case '6': case '^': return k::CTRL_6;
    case '-': case '_': return k::CTRL_MINUS;
    case '[': return k::CTRL_LBRACKET;
    case '\\': return k::CTRL_BACKSLASH;
    case ']': return k::CTRL_RBRACKET;
    default: return 0;
    }
    // clang-format on
}

int character(char32_t u) {
    auto c = values::cp437::from_unicode(u);
    return c && *c != 0 ? *c : KEY_UNMAPPED;
}

// A key given by its character code with modifiers (xterm's modified-key
// form and the CSI-u form); the keypad codes are those of the CSI-u form.
int code_key(long code, Mods m) {
    if (m.other) return 0;
    switch (code) {
    case 27: return named_key(Named::Esc, 0, m);
    case 13: return named_key(Named::Enter, 0, m);
    case 9: return named_key(Named::Tab, 0, m);
    case 8:
    case 127: return named_key(Named::Backspace, 0, m);
    case 32: return named_key(Named::Space, 0, m);
    default: break;
    }
    if (code >= 57399 && code <= 57427) {
        // 0-9 . / * - + Enter = , Left Right Up Down PgUp PgDn Home End Ins Del 5
        static constexpr char chars[] = "0123456789./\0\0\0\0=,";
        // clang-format off
        static constexpr Named nav[] = {
            Named::KpStar, Named::KpMinus, Named::KpPlus, Named::Enter, Named::None, Named::None,
            Named::Left, Named::Right, Named::Up, Named::Down, Named::PgUp, Named::PgDn,
            Named::Home, Named::End, Named::Ins, Named::Del, Named::Keypad5,
        };
        // clang-format on
        auto i = static_cast<std::size_t>(code - 57399);
        if (i < 18 && chars[i] != 0) return m.alt || m.ctrl ? 0 : chars[i];
        return named_key(nav[i - 12], 0, m);
    }
    if (code < 32 || code > 0x10FFFF) return 0;
    char32_t c = static_cast<char32_t>(code);
    if (m.ctrl && m.alt) return 0;
    if (m.alt) return alt_char(c);
    if (m.ctrl) return ctrl_char(c);
    if (m.shift && c < 0x80) c = static_cast<char32_t>(values::to_upper(static_cast<char>(c)));
    return character(c);
}

// A control byte, or a printable ASCII character, typed on its own.
int byte_key(unsigned char b) {
    switch (b) {
    case 0: return k::CTRL_SPACE;
    case 8:
    case 127: return k::BACKSPACE;
    case 9: return k::TAB;
    case 10:
    case 13: return k::ENTER;
    case 27: return k::ESC;
    case 28: return k::CTRL_BACKSLASH;
    case 29: return k::CTRL_RBRACKET;
    case 30: return k::CTRL_6;
    case 31: return k::CTRL_MINUS;
    default: break;
    }
    if (b < 27) return k::ctrl(static_cast<char>('a' + b - 1));
    return b;
}

// The numbered keys of the "ESC [ n ~" form.
int tilde_key(long n, Mods m) {
    // clang-format off
    switch (n) {
    case 1: case 7: return named_key(Named::Home, 0, m);
    case 2: return named_key(Named::Ins, 0, m);
    case 3: return named_key(Named::Del, 0, m);
    case 4: case 8: return named_key(Named::End, 0, m);
    case 5: return named_key(Named::PgUp, 0, m);
    case 6: return named_key(Named::PgDn, 0, m);
    case 11: case 12: case 13: case 14: case 15: return named_key(Named::Fn, static_cast<int>(n - 10), m);
    case 17: case 18: case 19: case 20: case 21: return named_key(Named::Fn, static_cast<int>(n - 11), m);
    case 23: case 24: return named_key(Named::Fn, static_cast<int>(n - 12), m);
    // F13-F20 of VT terminals, the Linux console and rxvt: Shift+F3 to Shift+F10.
    case 25: case 26: return m.other ? 0 : k::SHIFT_F(static_cast<int>(n - 22));
    case 28: case 29: return m.other ? 0 : k::SHIFT_F(static_cast<int>(n - 23));
    case 31: case 32: case 33: case 34: return m.other ? 0 : k::SHIFT_F(static_cast<int>(n - 24));
    default: return 0;
    }
    // clang-format on
}

// The lettered keys of the CSI and SS3 forms.
int letter_key(char final, Mods m) {
    // clang-format off
    switch (final) {
    case 'A': return named_key(Named::Up, 0, m);
    case 'B': return named_key(Named::Down, 0, m);
    case 'C': return named_key(Named::Right, 0, m);
    case 'D': return named_key(Named::Left, 0, m);
    case 'H': return named_key(Named::Home, 0, m);
    case 'F': return named_key(Named::End, 0, m);
    case 'P': case 'Q': case 'R': case 'S': return named_key(Named::Fn, final - 'P' + 1, m);
    case 'Z': return named_key(Named::Tab, 0, Mods{.shift = true});
    default: return 0;
    }
    // clang-format on
}

// The keypad in application mode, "ESC O" and a letter.
int keypad_key(char final, Mods m) {
    if (final >= 'p' && final <= 'y') return m.alt || m.ctrl ? 0 : '0' + (final - 'p');
    switch (final) {
    case 'j': return named_key(Named::KpStar, 0, m);
    case 'k':
    case 'l': return named_key(Named::KpPlus, 0, m);
    case 'm': return named_key(Named::KpMinus, 0, m);
    case 'M': return named_key(Named::Enter, 0, m);
    case 'n': return m.alt || m.ctrl ? 0 : '.';
    case 'o': return m.alt || m.ctrl ? 0 : '/';
    case 'X': return m.alt || m.ctrl ? 0 : '=';
    // rxvt's Ctrl with the arrows
    case 'a': return named_key(Named::Up, 0, Mods{.ctrl = true});
    case 'b': return named_key(Named::Down, 0, Mods{.ctrl = true});
    case 'c': return named_key(Named::Right, 0, Mods{.ctrl = true});
    case 'd': return named_key(Named::Left, 0, Mods{.ctrl = true});
    default: return letter_key(final, m);
    }
}

struct Params {
    std::vector<long> values;  // a missing value is 0
    bool private_marker = false;
    bool intermediates = false;
};

Params parse_params(std::string_view p) {
    Params r;
    if (!p.empty() && p[0] >= '<' && p[0] <= '?') r.private_marker = true;
    long value = 0;
    bool in_sub = false;
    for (char c : p) {
        if (c >= '0' && c <= '9') {
            if (!in_sub && value < 100000000) value = value * 10 + (c - '0');
        } else if (c == ';') {
            r.values.push_back(value);
            value = 0;
            in_sub = false;
        } else if (c == ':') {
            in_sub = true;  // sub-parameters (alternate keys) do not matter here
        } else if (c >= 0x20 && c <= 0x2F) {
            r.intermediates = true;
        }
    }
    r.values.push_back(value);
    return r;
}

long param(const Params& p, std::size_t i, long absent) {
    return i < p.values.size() && p.values[i] != 0 ? p.values[i] : absent;
}

int csi_key(std::string_view params, char final) {
    Params p = parse_params(params);
    if (p.private_marker || p.intermediates) return 0;
    // clang-format off
    switch (final) {
    case '~':
        if (param(p, 0, 0) == 27 && p.values.size() >= 3)  // xterm's modified-key form
            return code_key(param(p, 2, 0), mods_of(param(p, 1, 1)));
        return tilde_key(param(p, 0, 0), mods_of(param(p, 1, 1)));
    case '^': return tilde_key(param(p, 0, 0), Mods{.ctrl = true});           // rxvt
    case '$': return tilde_key(param(p, 0, 0), Mods{.shift = true});          // rxvt
    case '@': return tilde_key(param(p, 0, 0), Mods{.shift = true, .ctrl = true});
    case 'u': return code_key(param(p, 0, 0), mods_of(param(p, 1, 1)));
    case 'a': case 'b': case 'c': case 'd':                                 // rxvt's Shift+arrows
        return letter_key(values::to_upper(final), Mods{});
    default:
        // "ESC [ 1 ; m X"; a lone parameter is the modifier of older xterms.
        return letter_key(final, mods_of(p.values.size() >= 2 ? param(p, 1, 1) : param(p, 0, 1)));
    }
    // clang-format on
}

int ss3_key(std::string_view params, char final) {
    Params p = parse_params(params);
    if (p.private_marker || p.intermediates) return 0;
    return keypad_key(final, mods_of(param(p, p.values.size() - 1, 1)));
}

struct Step {
    std::size_t length = 0;  // 0: more bytes are needed
    int key = 0;             // 0: nothing comes out
};

constexpr std::size_t MAX_SEQUENCE = 256;

// A UTF-8 character at s[at]; settle: no more bytes will come. A byte that
// can begin no character is one bad key at once; a sequence is one bad key
// of the bytes up to the first that does not continue it, or of all its
// bytes when UTF-8 forbids its form or character.
Step utf8_step(std::string_view s, std::size_t at, bool settle) {
    if (!values::utf8::can_begin(static_cast<unsigned char>(s[at]))) return {at + 1, KEY_UNMAPPED};
    const values::utf8::Step u = values::utf8::decode(s, at);
    switch (u.found) {
    case values::utf8::Found::Character: return {at + u.length, character(u.u)};
    case values::utf8::Found::Cut: return settle ? Step{s.size(), KEY_UNMAPPED} : Step{};
    default: return {at + u.length, KEY_UNMAPPED};
    }
}

// One key, or one dropped sequence, from the start of s.
Step step(std::string_view s, bool settle) {
    auto b = static_cast<unsigned char>(s[0]);
    if (b >= 0x80) return utf8_step(s, 0, settle);
    if (b != 0x1B) return {1, byte_key(b)};
    if (s.size() == 1) return settle ? Step{1, k::ESC} : Step{};
    auto c = static_cast<unsigned char>(s[1]);
    if (c == '[' || c == 'O') {
        std::size_t i = 2;
        if (c == '[' && s.size() > 2 && s[2] == '[') {  // the Linux console's F1-F5
            if (s.size() == 3) return settle ? Step{3, 0} : Step{};
            char f = s[3];
            return {4, f >= 'A' && f <= 'E' ? named_key(Named::Fn, f - 'A' + 1, Mods{}) : 0};
        }
        while (i < s.size()) {
            auto d = static_cast<unsigned char>(s[i]);
            if (d >= 0x40 && d <= 0x7E) {
                std::string_view params = s.substr(2, i - 2);
                char final = static_cast<char>(d);
                return {i + 1, c == '[' ? csi_key(params, final) : ss3_key(params, final)};
            }
            if (d < 0x20 || d > 0x7E) break;  // not part of a sequence: it starts anew
            if (i >= MAX_SEQUENCE) return {i + 1, 0};
            ++i;
        }
        if (i < s.size() || settle) {
            // "ESC O" alone is Alt with the letter O; anything else cut off is dropped.
            if (c == 'O' && i == 2) return {2, k::alt('o')};
            return {i, 0};
        }
        return {};
    }
    if (c == 0x1B) return {1, k::ESC};
    if (c >= 0x80) {  // Alt with a non-ASCII character has no code
        Step u = utf8_step(s, 1, settle);
        return {u.length, 0};
    }
    return {2, alt_char(c)};
}

}  // namespace

void KeyDecoder::decode(bool settle) {
    while (!pending_.empty()) {
        Step st = step(pending_, settle);
        if (st.length == 0) return;
        if (st.key != 0) keys_.push_back(st.key);
        pending_.erase(0, st.length);
    }
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
    if (!pending_.empty() && now_ms - last_ms_ >= ESC_TIMEOUT_MS) decode(true);
    pending_.append(bytes);
    last_ms_ = now_ms;
    decode(false);
}

void KeyDecoder::idle(std::int64_t now_ms) {
    if (!pending_.empty() && now_ms - last_ms_ >= ESC_TIMEOUT_MS) decode(true);
}

std::int64_t KeyDecoder::deadline() const { return pending_.empty() ? -1 : last_ms_ + ESC_TIMEOUT_MS; }

int KeyDecoder::pop() {
    int key = keys_.front();
    keys_.pop_front();
    return key;
}

std::vector<int> decode_keys(std::string_view bytes) {
    KeyDecoder d;
    d.feed(bytes, 0);
    d.idle(KeyDecoder::ESC_TIMEOUT_MS);
    std::vector<int> keys;
    while (d.has_key()) keys.push_back(d.pop());
    return keys;
}

}  // namespace platform
