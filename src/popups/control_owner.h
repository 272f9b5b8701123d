// Which popup a control belongs to: a press acts only while that popup holds the slot.
#pragma once

#include <cstddef>
#include <string_view>

namespace zel {

struct ControlOwner {
    const char* name;
    int popup;
};

// The popup owning the control `name` in `table`, or -1 when the name is none of them.
template <std::size_t N>
constexpr int owner_of(std::string_view name, const ControlOwner (&table)[N]) {
    for (const ControlOwner& o : table) {
        if (name == o.name) return o.popup;
    }
    return -1;
}

}  // namespace zel
