// Styled text: the named text styles a TextBox refers to, and the reading of its inline style tags
// ("<coin>A</coin><neon_yellow>@1,234</neon_yellow>") into a flat list of runs and line breaks.
// Pure data; a backend turns the runs into glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace zel {

// How one run of text looks. Widths are in units of the glyph height, so a style scales with the box.
struct TextStyle {
    std::string font = "sans";  // a font name the backend resolves ("sans", "sans-bold", or a file name)
    float size = 1;             // multiplies the box's text_scale
    Color color{};
    Color outline{0, 0, 0, 0};
    float outline_width = 0;  // glyph heights; drawn when both this and the outline alpha are above zero
    Color glow{0, 0, 0, 0};
    float glow_width = 0.15f;  // glyph heights; a soft halo drawn when the glow alpha is above zero
    bool bold = false;
    // A glyph style: a run whose whole text is one of these keys is drawn as the paired text instead
    // ("<coin>A</coin>" drawn as a coin mark), so a font without the game's glyphs still shows them.
    std::vector<std::pair<std::string, std::string>> glyphs;
    // The text a run of this style is drawn as.
    const std::string& drawn_text(const std::string& run_text) const {
        for (const auto& [key, shown] : glyphs) {
            if (key == run_text) return shown;
        }
        return run_text;
    }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Styles by name. A name the table lacks (or an empty one) gets its "default" style, and a table without
// one gets a plain TextStyle{}.
class StyleTable {
public:
    void set(std::string name, TextStyle style);
    void remove(std::string_view name);
    const TextStyle* find(std::string_view name) const;  // nullptr when absent
    const TextStyle& get(std::string_view name) const;   // never fails, see above
    bool empty() const { return styles_.empty(); }
    // Changes on every edit (unique across all tables), so a renderer can tell its cached pictures are stale.
    std::uint64_t revision() const { return revision_; }

private:
    std::map<std::string, TextStyle, std::less<>> styles_;
    std::uint64_t revision_ = 0;
};

// The style tables by name, for the whole process. It starts with a "default" table holding a "default"
// style, which is what a TextBox naming an unknown table gets. Finding and adding tables is safe from
// several threads (games run side by side); a table's styles are not guarded, so a table shared by games
// is filled through fill_once and only read after.
class StyleLibrary {
public:
    StyleLibrary();
    StyleLibrary(const StyleLibrary&) = delete;
    StyleLibrary& operator=(const StyleLibrary&) = delete;
    StyleTable& table(std::string_view name);  // creates an empty table when absent
    // Runs `fill` on the table `name` when it holds no styles yet, in one step: two games building their
    // scenes at once fill it once, and neither sees it half made.
    void fill_once(std::string_view name, const std::function<void(StyleTable&)>& fill);
    const StyleTable* find(std::string_view name) const;
    const StyleTable& get(std::string_view name) const;  // falls back to the "default" table
    void remove(std::string_view name);                  // the "default" table is emptied, not removed

private:
    mutable std::mutex mutex_;
    std::map<std::string, StyleTable, std::less<>> tables_;
};

StyleLibrary& style_library();

// One piece of the parsed text: either a run of characters in one style or a line break.
struct StyledRun {
    std::string style;  // name of the innermost open tag; empty outside every tag
    std::string text;   // UTF-8, never holds a line break; empty for a line break
    bool line_break = false;
    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

// Reads "<name>...</name>" spans (nestable; a name is letters, digits, '_', '-' or '.') and "\n" line
// breaks ("\r\n" counts as one, a lone "\r" is dropped). Whatever is not a well-formed, matched tag is
// kept as literal text: an unclosed "<a>", a "</b>" with no opening, a "<" that starts no tag. "&lt;"
// and "&amp;" are the characters '<' and '&' as text (how outside text is escaped). Adjacent
// characters in one style form one run. Linear in the input; any byte string is accepted.
std::vector<StyledRun> parse_styled_text(std::string_view text);

// UTF-8 code points in `s`: every byte that does not continue a sequence counts, so broken UTF-8 is
// still counted in a stable way.
std::size_t count_code_points(std::string_view s);
// Byte offset of the `n`th code point of `s` (s.size() when n is past the end).
std::size_t code_point_offset(std::string_view s, std::size_t n);

// Characters a reader sees: code points of the runs, not counting tags and line breaks. This is the
// scale a TextBox's first_visible_char counts on.
std::size_t count_visible_chars(std::string_view styled_text);
std::size_t count_visible_chars(const std::vector<StyledRun>& runs);

}  // namespace zel
