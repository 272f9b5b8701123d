// The outlined text style every scene's style table is made of: a colour, a size, an outline and its
// width, in the bold or the regular sans.
#pragma once

#include "engine/styled_text.h"

namespace zel::scene {

inline TextStyle style(Color color, float size, Color outline, float outline_width, bool bold = true) {
    TextStyle s;
    s.font = bold ? "sans-bold" : "sans";
    s.bold = bold;
    s.color = color;
    s.size = size;
    s.outline = outline;
    s.outline_width = outline_width;
    return s;
}

// The same at the box's own text size.
inline TextStyle style(Color color, Color outline, float outline_width, bool bold = true) {
    return style(color, 1, outline, outline_width, bold);
}

}  // namespace zel::scene
