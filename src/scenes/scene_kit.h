// Small builders every scene file uses to put objects together: a placed object, a sprite, a text box
// of a style table.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel::scene {

inline GameObject& node(World& w, const std::string& name, GameObject* parent, Vec3 at = {}) {
    GameObject& o = w.create(name, parent);
    o.transform().set_local_position(at);
    return o;
}

inline SpriteRenderer& sprite(GameObject& o, const std::string& sheet, const std::string& name, Vec2 size,
                              int order) {
    auto& s = o.add<SpriteRenderer>();
    s.sprite = {sheet, name};
    s.size = size;
    s.order = order;
    return s;
}

inline TextBox& text(World& w, const std::string& styles, const std::string& name, GameObject* parent,
                     Vec3 at, Vec2 box, float scale, int order) {
    GameObject& o = node(w, name, parent, at);
    auto& t = o.add<TextBox>();
    t.styles = styles;
    t.box = box;
    t.text_scale = scale;
    t.order = order;
    return t;
}

}  // namespace zel::scene
