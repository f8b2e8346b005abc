// What a window definition says about the editing of an entry field, and
// the typing mode (insert or overwrite) every entry field shares. The editors
// behind them (screen/editors.h) stay inside the screen service.
#pragma once

namespace screen {

enum class TypingMode { Insert, Overwrite };

struct FieldAttrs {
    bool required = false;
    bool upper = false;
    bool left_justify = false;
    bool numlock = false;
    bool insert = false;     // insert mode while edited
    bool overwrite = false;  // overwrite mode while edited
    bool word_wrap = false;  // text boxes
};

}  // namespace screen
