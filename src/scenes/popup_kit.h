// The popups' building blocks (their style table, frames, labels, buttons), for the files that build
// a group of popups of their own into the popup manager's holder.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {

class LOAD_CARTEL;

namespace popup_kit {

inline constexpr const char* kSheet = "popups";
// Draw orders inside a popup.
inline constexpr int kFrame = 30, kArt = 31, kText = 32, kButton = 33, kButtonText = 34;
// Frame and button sizes the popups share.
inline constexpr Vec2 kBig{4.9f, 6.2f}, kSmall{4.7f, 3.6f};
inline constexpr Vec2 kWide{2.6f, 0.82f}, kNarrow{2.0f, 0.7f};

// Popup `id`'s frame under `holder`, hidden off screen right, with its close control `closer` in the
// top right corner (none when null); wired into the manager's list.
GameObject& frame(World& w, GameObject& holder, LOAD_CARTEL& popups, int id, Vec2 size, const char* closer);
TextBox& label(World& w, GameObject* parent, const std::string& name, Vec3 at, Vec2 box, float scale,
               int order = kText);
// A touch control with a picture of the popups' sheet and a caption box `text_name`.
GameObject& button(World& w, GameObject* parent, const std::string& name, Vec3 at, Vec2 size, const char* art,
                   const std::string& text_name, const std::string& text, float scale);
std::string span(const char* style, const std::string& text);

}  // namespace popup_kit

// The store's popups' content, in the frames the popup manager's scene made for them: the store (0),
// the sale (1), the boost's picture and button (2), the buy-and-spin offer (5) and the promotion (14).
void build_store_popups(World& w, LOAD_CARTEL& popups);

}  // namespace zel
