// Text style tables, the process-wide style library and the inline style tag reader.
#include "engine/styled_text.h"

#include <atomic>
#include <unordered_map>

namespace zel {
namespace {

// One atomic counter serves all tables, which may be edited on different threads. Its first value
// is 1, so 0 stays the mark of an untouched table.
std::uint64_t next_revision() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

const TextStyle& plain_style() {
    static const TextStyle s{};
    return s;
}

// ASCII only: a byte of a multi-byte UTF-8 character ends the name, so a tag holding one stays
// literal text.
bool is_tag_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// The views point into the parsed text, or at a string literal for an escape, so tokens must not
// outlive that text. The whole tag is kept to be shown as written if it finds no partner.
struct Token {
    enum class Kind { Text, Open, Close, Break } kind;
    std::string_view text;  // the literal characters (whole tag for Open/Close)
    std::string_view name;  // tag name for Open/Close
    bool matched = false;
};

// Tries to read a tag at s[i] == '<'. On success returns its length and sets the fields.
std::size_t read_tag(std::string_view s, std::size_t i, Token& out) {
    std::size_t j = i + 1;
    bool closing = j < s.size() && s[j] == '/';
    if (closing) ++j;
    std::size_t name_start = j;
    while (j < s.size() && is_tag_char(s[j])) ++j;
    // Fails on an empty name ("<>"), at the end of the input ("<coin") and on any other character
    // ("<a b>"), leaving out untouched. The name scan cannot pass another '<', so repeated
    // failures stay linear.
    if (j == name_start || j >= s.size() || s[j] != '>') return 0;
    out.kind = closing ? Token::Kind::Close : Token::Kind::Open;
    out.name = s.substr(name_start, j - name_start);
    out.text = s.substr(i, j + 1 - i);
    return j + 1 - i;
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    std::size_t text_start = 0;
    auto flush_text = [&](std::size_t end) {
        if (end > text_start)
            tokens.push_back({Token::Kind::Text, s.substr(text_start, end - text_start), {}});
    };
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n' || c == '\r') {
            flush_text(i);
            if (c == '\n') {
                tokens.push_back({Token::Kind::Break, s.substr(i, 1), {}});
            } else if (i + 1 < s.size() && s[i + 1] == '\n') {
                tokens.push_back({Token::Kind::Break, s.substr(i, 2), {}});
                // Together with the step below this skips both bytes of the pair. A lone '\r' only
                // splits the text, and the parser's append joins the halves again.
                ++i;
            }
            text_start = ++i;
            continue;
        }
        if (c == '&') {
            // The escapes of outside text (see engine/text_escape.h): the character itself, as text.
            const std::string_view rest = s.substr(i);
            const std::string_view shown = rest.starts_with("&lt;")    ? "<"
                                           : rest.starts_with("&amp;") ? "&"
                                                                       : "";
            if (!shown.empty()) {
                flush_text(i);
                tokens.push_back({Token::Kind::Text, shown, {}});
                // Stepping past the whole escape means it is read only once: "&amp;lt;" gives "&"
                // followed by the plain text "lt;".
                i += shown == "<" ? 4 : 5;
                text_start = i;
                continue;
            }
        }
        if (c == '<') {
            Token tag{Token::Kind::Text, {}, {}};
            if (std::size_t n = read_tag(s, i, tag)) {
                flush_text(i);
                tokens.push_back(tag);
                i += n;
                text_start = i;
                continue;
            }
        }
        ++i;
    }
    flush_text(s.size());
    return tokens;
}

// Pairs each closing tag with the nearest open tag of its name; open tags skipped over by that pairing
// and those never closed stay unmatched (literal). The per-name counts keep the search linear overall.
void match_tags(std::vector<Token>& tokens) {
    std::vector<std::size_t> stack;
    std::unordered_map<std::string_view, int> open_count;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == Token::Kind::Open) {
            stack.push_back(i);
            ++open_count[t.name];
        } else if (t.kind == Token::Kind::Close) {
            auto it = open_count.find(t.name);
            // A count of 0 means no open tag of this name is on the stack, so the closing tag
            // stays literal without a search. Otherwise the loop below finds one before the stack
            // runs empty.
            if (it == open_count.end() || it->second == 0) continue;
            while (true) {
                // In "<a><b></a></b>" the "</a>" drops b and pairs with a, which leaves "<b>" and
                // "</b>" literal. Each open tag is pushed and popped at most once.
                Token& top = tokens[stack.back()];
                stack.pop_back();
                --open_count[top.name];
                if (top.name == t.name) {
                    top.matched = t.matched = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

void StyleTable::set(std::string name, TextStyle style) {
    styles_.insert_or_assign(std::move(name), std::move(style));
    revision_ = next_revision();
}

void StyleTable::remove(std::string_view name) {
    auto it = styles_.find(name);
    // An absent name keeps the revision, so cached pictures are not made stale for nothing.
    if (it == styles_.end()) return;
    styles_.erase(it);
    revision_ = next_revision();
}

const TextStyle* StyleTable::find(std::string_view name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

const TextStyle& StyleTable::get(std::string_view name) const {
    if (const TextStyle* s = find(name)) return *s;
    if (const TextStyle* s = find("default")) return *s;
    return plain_style();
}

StyleLibrary::StyleLibrary() {
    table("default").set("default", TextStyle{});
}

// The lock covers only the lookup and insertion. The reference stays valid afterwards, since
// adding tables does not move map entries.
StyleTable& StyleLibrary::table(std::string_view name) {
    const std::lock_guard lock(mutex_);
    auto it = tables_.find(name);
    if (it == tables_.end()) it = tables_.emplace(std::string(name), StyleTable{}).first;
    return it->second;
}

void StyleLibrary::fill_once(std::string_view name, const std::function<void(StyleTable&)>& fill) {
    // Held while fill runs, so fill must not call back into the library: the mutex is not
    // recursive. For the same reason the lookup is repeated here instead of calling table().
    const std::lock_guard lock(mutex_);
    auto it = tables_.find(name);
    if (it == tables_.end()) it = tables_.emplace(std::string(name), StyleTable{}).first;
    // Emptiness is the only mark, so a fill that adds no style runs again next time.
    if (it->second.empty()) fill(it->second);
}

const StyleTable* StyleLibrary::find(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

const StyleTable& StyleLibrary::get(std::string_view name) const {
    if (const StyleTable* t = find(name)) return *t;
    if (const StyleTable* t = find("default")) return *t;
    static const StyleTable empty;
    return empty;
}

void StyleLibrary::remove(std::string_view name) {
    const std::lock_guard lock(mutex_);
    auto it = tables_.find(name);
    if (it == tables_.end()) return;
    if (name == "default") {
        // Keep a table to fall back on. An untouched table (revision 0) is always empty, so a renderer's
        // pictures cached under that revision are still right.
        it->second = StyleTable{};
        return;
    }
    // Pointers and references to this table handed out earlier dangle from here on.
    tables_.erase(it);
}

StyleLibrary& style_library() {
    static StyleLibrary lib;
    return lib;
}

std::vector<StyledRun> parse_styled_text(std::string_view text) {
    std::vector<Token> tokens = tokenize(text);
    match_tags(tokens);

    std::vector<StyledRun> runs;
    // Names of the matched tags now open, innermost last. match_tags() leaves only properly nested
    // pairs, so pop_back() below removes the right name and never meets an empty stack.
    std::vector<std::string_view> styles;
    auto append = [&](std::string_view chars) {
        std::string_view style = styles.empty() ? std::string_view{} : styles.back();
        // Joins pieces the tokenizer split: "a&lt;b" arrives as three tokens and leaves as one run
        // "a<b". A break is never extended, so text after it starts a new run.
        if (!runs.empty() && !runs.back().line_break && runs.back().style == style) {
            runs.back().text += chars;
        } else {
            runs.push_back({std::string(style), std::string(chars), false});
        }
    };
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Kind::Text:
                append(t.text);
                break;
            case Token::Kind::Break:
                runs.push_back({styles.empty() ? std::string{} : std::string(styles.back()), {}, true});
                break;
            case Token::Kind::Open:
                if (t.matched) {
                    styles.push_back(t.name);
                } else {
                    append(t.text);
                }
                break;
            case Token::Kind::Close:
                if (t.matched) {
                    styles.pop_back();
                } else {
                    append(t.text);
                }
                break;
        }
    }
    return runs;
}

std::size_t count_code_points(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        // The character é is the bytes C3 A9; A9 masks to 80 and is skipped, so it counts once.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
    }
    return n;
}

std::size_t code_point_offset(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u) {
            // Here n counts from 0: in "aéb", n = 2 gives offset 3, as é takes bytes 1 and 2.
            if (seen == n) return i;
            ++seen;
        }
    }
    return s.size();
}

std::size_t count_visible_chars(const std::vector<StyledRun>& runs) {
    std::size_t n = 0;
    for (const StyledRun& r : runs) n += count_code_points(r.text);
    return n;
}

std::size_t count_visible_chars(std::string_view styled_text) {
    // Parses the whole text on each call. Unmatched tags count as characters, so "<a>hi" gives 5.
    return count_visible_chars(parse_styled_text(styled_text));
}

}  // namespace zel
