// Keys of draw items and the cache of pictures of settled runs.
#include "platform/sdl/static_layers.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/styled_text.h"

namespace zel::sdl {
namespace {

// 64-bit FNV-1a, fed field by field.
class Hasher {
public:
    // Each byte is mixed in before the multiplication, so the order of the bytes counts as well as
    // their values.
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 0x100000001b3ull;
        }
    }
    // Hashes the value's bytes in memory, so it suits numbers, enums and pointers. A struct with
    // padding could hash differently for equal contents.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    // The length goes in first, so "ab" followed by "c" does not feed the same bytes as "a"
    // followed by "bc".
    void text(std::string_view s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t get() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void add_floats(Hasher& h, const float* f, std::size_t n) {
    // +0 and -0 draw the same; their bits differ.
    for (std::size_t i = 0; i < n; ++i) h.value(f[i] == 0 ? 0.0f : f[i]);
}

}  // namespace

std::uint64_t item_key(const DrawItem& it) {
    Hasher h;
    h.value(it.kind);
    // Only the first member's address is passed, so x and y must be neighbouring floats; the
    // colour, clip and box below are read the same way.
    for (const Vec2& c : it.corners) add_floats(h, &c.x, 2);
    add_floats(h, &it.color.r, 4);
    add_floats(h, &it.clip.x, 4);
    add_floats(h, &it.pixels_per_unit, 1);
    if (it.kind == DrawItem::Kind::Sprite && it.sprite) {
        const SpriteRenderer& s = *it.sprite;
        // The component's address is part of the key, so two components with the same contents
        // still have different keys.
        h.value(static_cast<const void*>(&s));
        h.text(s.sprite.sheet);
        h.text(s.sprite.name);
        h.value(s.flip_x);
        h.value(s.flip_y);
        h.text(s.material);
    } else if (it.kind == DrawItem::Kind::Text && it.text) {
        const TextBox& t = *it.text;
        h.value(static_cast<const void*>(&t));
        h.text(t.text);
        h.text(t.styles);
        const StyleTable* table = style_library().find(t.styles);
        // An edited style table changes how the text looks while the style name stays the same;
        // its revision brings that into the key. A missing table gets a value of its own.
        h.value(table ? table->revision() : ~0ull);
        add_floats(h, &t.text_scale, 1);
        add_floats(h, &t.box.x, 2);
        h.value(t.halign);
        h.value(t.valign);
        h.value(t.first_visible_char);
        h.value(t.clip);
    }
    return h.get();
}

// Compares each item's key with the one recorded for the same component and pass in the frame
// before. It needs begin_frame() first, and one call per pass in a frame, as a second would look
// like repeated components.
StaticLayers::Marks StaticLayers::mark(std::size_t pass, const std::vector<DrawItem>& items) {
    Marks m;
    m.keys.reserve(items.size());
    m.settled.reserve(items.size());
    for (const DrawItem& it : items) {
        const std::uint64_t key = item_key(it);
        Hasher id;
        id.value(pass);
        id.value(it.sprite ? static_cast<const void*>(it.sprite) : static_cast<const void*>(it.text));
        Seen& s = seen_[id.get()];
        // A record already stamped with this frame means a second sighting; the key test lets a
        // newly made record, whose key is 0, through.
        if (s.frame == frame_ && s.key != 0) {
            // The same component twice in one pass cannot be told apart from a change: never settled.
            s.same_frames = -1;
        } else if (s.key == key && s.frame + 1 == frame_ && s.same_frames >= 0) {
            // The first sighting counts 0, so an item that does not change is settled from its
            // fourth frame on, when this reaches 3.
            ++s.same_frames;
        } else {
            // Only a change after a still spell counts: a sprite in a long move is not restless once it
            // has arrived.
            if (s.frame + 1 == frame_ && s.same_frames >= kSettleFrames) {
                // Changes in frames 100 and 400 leave 100 in the older slot, so the item is
                // restless up to frame 699 and may settle again from 700.
                s.changed[1] = s.changed[0];
                s.changed[0] = frame_;
            }
            s.same_frames = 0;
        }
        s.key = key;
        s.frame = frame_;
        m.keys.push_back(key);
        // Added light depends on what is under it, which a picture of its own would not hold.
        const bool plain = !(it.sprite && it.sprite->material == "glow");
        const bool restless = s.changed[1] != 0 && s.changed[1] + kRestlessFrames > frame_;
        m.settled.push_back(plain && !restless && s.same_frames >= kSettleFrames);
    }
    return m;
}

// Call at most once per run in a frame: a second call finds the frame already stamped and starts
// the count again at 1. A missed frame does the same.
bool StaticLayers::run_settled(std::uint64_t run) {
    Seen& s = runs_[run];
    s.same_frames = s.frame + 1 == frame_ ? s.same_frames + 1 : 1;
    s.frame = frame_;
    return s.same_frames >= kRunSettleFrames;
}

// Has to come after the frame's marks and run checks, since a record not stamped with this frame
// is dropped together with its history of changes.
void StaticLayers::end_frame() {
    std::erase_if(seen_, [&](const auto& kv) { return kv.second.frame != frame_; });
    std::erase_if(runs_, [&](const auto& kv) { return kv.second.frame != frame_; });
    for (auto it = layers_.begin(); it != layers_.end();) {
        // A picture last used in frame 100 is kept through frame 700 and dropped in 701.
        if (it->second.used + kIdleFrames < frame_) {
            it = erase(it);
        } else {
            ++it;
        }
    }
}

// Undoes what store() set up in the byte total, the index by first item and the map. The map comes
// last, because the other two steps read the layer, and its result lets end_frame() go on with the
// loop.
StaticLayers::Layers::iterator StaticLayers::erase(Layers::iterator it) {
    bytes_ -= it->second.bytes;
    if (auto s = starts_.find(it->second.first); s != starts_.end()) {
        std::erase(s->second, it->first);
        if (s->second.empty()) starts_.erase(s);
    }
    return layers_.erase(it);
}

std::uint64_t StaticLayers::run_key(const std::uint64_t* keys, std::size_t n, std::uint64_t context) {
    Hasher h;
    h.value(context);
    h.value(n);
    h.bytes(keys, n * sizeof *keys);
    return h.get();
}

StaticLayers::Layer* StaticLayers::find(std::uint64_t run) {
    auto it = layers_.find(run);
    if (it == layers_.end()) return nullptr;
    it->second.used = frame_;
    return &it->second;
}

// Looks only at pictures whose run starts with the same item. Given items A B C D and pictures of
// AB, ABC and ABX, the one for ABC is returned.
StaticLayers::Layer* StaticLayers::longest_at(const std::vector<std::uint64_t>& keys, std::size_t begin,
                                              std::size_t end, std::uint64_t context) {
    if (begin >= end || end > keys.size()) return nullptr;
    const auto s = starts_.find(keys[begin]);
    if (s == starts_.end()) return nullptr;
    Layer* best = nullptr;
    for (const std::uint64_t run : s->second) {
        auto it = layers_.find(run);
        if (it == layers_.end()) continue;
        Layer& layer = it->second;
        // Lengths are compared before hashing, so a picture that does not fit or is no longer than
        // the best so far costs no hash.
        if (layer.count > end - begin || (best && layer.count <= best->count)) continue;
        // Sharing the first item proves little; hashing the same number of present keys with the
        // context confirms the other items, their order and the surroundings.
        if (run_key(&keys[begin], layer.count, context) == run) best = &layer;
    }
    // Only the picture chosen is marked as used, so shorter ones passed over go on ageing.
    if (best) best->used = frame_;
    return best;
}

StaticLayers::Layer& StaticLayers::store(std::uint64_t run, Layer layer) {
    // An old picture under the same key goes through erase() first, so its bytes and index entry
    // are not counted twice.
    if (auto old = layers_.find(run); old != layers_.end()) erase(old);
    layer.used = frame_;
    // Room first: the least recently used go, but never one drawn this frame.
    while (bytes_ + layer.bytes > kBudgetBytes && !layers_.empty()) {
        auto oldest = std::min_element(layers_.begin(), layers_.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        // If even the oldest was used this frame, all of them were, so the new picture is kept
        // although the total goes over the budget.
        if (oldest->second.used == frame_) break;
        erase(oldest);
    }
    bytes_ += layer.bytes;
    // Reads `layer.first` before the layer is moved into the map on the next line.
    starts_[layer.first].push_back(run);
    return layers_.emplace(run, std::move(layer)).first->second;
}

}  // namespace zel::sdl
