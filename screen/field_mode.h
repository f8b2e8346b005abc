// The typing mode while a field is edited, shared by the editors: a field
// with the insert or overwrite attribute sets the mode for its own editing
// and puts the previous one back when it is done.
#pragma once

#include "platform/terminal.h"
#include "screen/editors.h"

namespace screen::field_mode {

inline void enter(const FieldAttrs& attrs, TypingMode& mode) {
    if (attrs.insert)
        mode = TypingMode::Insert;
    else if (attrs.overwrite)
        mode = TypingMode::Overwrite;
}

// True when the field had a mode of its own and the previous one is back.
inline bool leave(const FieldAttrs& attrs, TypingMode& mode, TypingMode saved) {
    if (!attrs.insert && !attrs.overwrite) return false;
    mode = saved;
    return true;
}

// The cursor of text editing: a half-height block in insert mode, an
// underline in overwrite mode.
inline platform::CursorShape text_cursor(TypingMode mode) {
    return mode == TypingMode::Insert ? platform::CursorShape::HalfBlock : platform::CursorShape::Underline;
}

}  // namespace screen::field_mode
