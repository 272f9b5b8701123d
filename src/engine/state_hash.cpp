// The world's state digest: a walk of the object tree feeding a small 64-bit mixing hash.
#include "engine/state_hash.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/field_list.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {
namespace {

// Multiply-and-fold over 64-bit words; bytes are gathered in little-endian order by hand so the result
// does not depend on the machine's byte order.
class Hasher {
public:
    void word(std::uint64_t v) {
        h_ = (h_ ^ v) * 0x9E3779B97F4A7C15u;
        h_ ^= h_ >> 29;
    }
    void text(std::string_view s) {
        word(s.size());
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t v = 0;
            for (std::size_t k = 0; k < 8; ++k)
                v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i + k])) << (8 * k);
            word(v);
        }
        std::uint64_t tail = 0;
        for (std::size_t k = 0; i + k < s.size(); ++k)
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i + k])) << (8 * k);
        word(tail);
    }
    void flag(bool b) { word(b ? 1 : 0); }
    void number(std::int64_t n) { word(static_cast<std::uint64_t>(n)); }
    // The nearest point of the 1/4096 grid; points too far out for 64 bits are taken as the last one,
    // and a not-a-number gets a word of its own.
    void real(double x) {
        constexpr double kLimit = 9.0e18;
        const double scaled = x * 4096.0;
        if (std::isnan(scaled)) {
            word(0x7FF8000000000000u);
        } else if (std::fabs(scaled) >= kLimit) {
            number(scaled > 0 ? INT64_MAX : INT64_MIN);
        } else {
            // Half away from zero, like llround; exact, as a float times 4096 plus a half fits a double.
            number(static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5)));
        }
    }
    void vec(Vec3 v) {
        real(v.x);
        real(v.y);
        real(v.z);
    }
    void color(Color c) {
        real(c.r);
        real(c.g);
        real(c.b);
        real(c.a);
    }
    std::uint64_t value() const {
        // A last fold so that nearby states do not give nearby values.
        std::uint64_t z = h_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t h_ = 0x5A454C56414E4F48u;
};

// What a component adds beyond its enabled flag, decided once per component type in a walk: finding
// out costs a dynamic cast, which would otherwise be most of the walk.
enum class Kind { Plain, Inspectable, Text, Sprite, Camera };

class Kinds {
public:
    Kind of(const Component& c) {
        const std::type_info* type = &typeid(c);
        if (auto it = seen_.find(type); it != seen_.end()) return it->second;
        Kind k = Kind::Plain;
        if (dynamic_cast<const Inspectable*>(&c)) {
            k = Kind::Inspectable;
        } else if (dynamic_cast<const TextBox*>(&c)) {
            k = Kind::Text;
        } else if (dynamic_cast<const SpriteRenderer*>(&c)) {
            k = Kind::Sprite;
        } else if (dynamic_cast<const Camera*>(&c)) {
            k = Kind::Camera;
        }
        seen_.emplace(type, k);
        return k;
    }

private:
    // Found by address, only ever looked up (its order never shows); a type met under two addresses
    // only costs one more cast.
    std::unordered_map<const std::type_info*, Kind> seen_;
};

void hash_component(Hasher& h, Kinds& kinds, const Component& c) {
    h.flag(c.enabled);
    switch (kinds.of(c)) {
        case Kind::Plain:
            break;
        case Kind::Inspectable: {
            FieldList fields;
            dynamic_cast<const Inspectable&>(c).inspect(fields);
            h.word(fields.fields().size());
            for (const auto& [name, value] : fields.fields()) {
                h.text(name);
                h.text(value);
            }
            break;
        }
        case Kind::Text: {
            const auto& t = static_cast<const TextBox&>(c);
            h.text(t.text);
            h.color(t.color);
            h.number(t.first_visible_char);
            break;
        }
        case Kind::Sprite: {
            const auto& s = static_cast<const SpriteRenderer&>(c);
            h.text(s.sprite.sheet);
            h.text(s.sprite.name);
            h.color(s.color);
            break;
        }
        case Kind::Camera:
            h.real(static_cast<const Camera&>(c).size);  // turned upside down by a negative size
            break;
    }
}

void hash_object(Hasher& h, Kinds& kinds, const GameObject& o) {
    h.text(o.name());
    h.text(o.tag);
    h.number(o.layer);
    h.flag(o.active_self());
    const Transform& t = o.transform();
    h.vec(t.local_position());
    h.real(t.local_rotation().x);
    h.real(t.local_rotation().y);
    h.real(t.local_rotation().z);
    h.real(t.local_rotation().w);
    h.vec(t.local_scale());
    h.word(o.components().size());
    for (const auto& c : o.components()) hash_component(h, kinds, *c);
    h.word(o.children().size());
    for (const GameObject* child : o.children()) hash_object(h, kinds, *child);
}

}  // namespace

std::uint64_t state_hash(const World& world) {
    Hasher h;
    Kinds kinds;
    for (const GameObject* o : world.objects()) {
        if (!o->parent()) hash_object(h, kinds, *o);
    }
    h.number(world.clock().frame_count());
    for (std::uint64_t w : world.random().state()) h.word(w);
    return h.value();
}

}  // namespace zel
