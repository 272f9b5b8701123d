/*
 * Plays a banner's scale and alpha curves on its target and removes the banner when playback is
 * over. The starting alpha of the sprites and texts is stored once in awake(), and later frames
 * multiply that stored value, so fading does not build on an already faded colour. Playback time
 * grows by frame time times speed, which lets an outside controller hold or hurry it.
 */
#include "bonus/banner_animation.h"

#include <cmath>

#include "bonus/animar_cartel.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {
namespace {

void collect(GameObject& o, std::vector<std::pair<SpriteRenderer*, float>>& sprites,
             std::vector<std::pair<TextBox*, float>>& texts) {
    for (const auto& c : o.components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) sprites.emplace_back(s, s->color.a);
        if (auto* t = dynamic_cast<TextBox*>(c.get())) texts.emplace_back(t, t->color.a);
    }
    for (GameObject* ch : o.children()) collect(*ch, sprites, texts);
}

}  // namespace

void BannerAnimation::remap(const CloneMap& map) {
    target = remapped(target, map);
}

void BannerAnimation::awake() {
    if (object().is_template() || !target) return;
    collect(*target, sprites_, texts_);
    // Posed at once, so the copy never shows its template's look for a frame before it starts.
    pose();
}

void BannerAnimation::update() {
    if (ended_) return;
    time_ += world().clock().delta_time() * speed;
    pose();
    // A banner held at speed 0 must stay, even when its time has already reached the end.
    if (time_ >= length && speed > 0) {
        ended_ = true;
        if (auto* banner = object().get<ANIMAR_CARTEL>()) {
            banner->destruir();
        } else {
            world().destroy(object());
        }
    }
}

void BannerAnimation::pose() {
    if (!target) return;
    float k = scale.empty() ? 1 : scale.evaluate(time_);
    // With a pulse of 0.05 the scale swings between 0.95 and 1.05 of the curve's value.
    if (pulse != 0) k *= 1 + pulse * std::sin(2 * kPi * pulse_rate * time_);
    target->transform().set_local_scale({k, k, k});
    if (alpha.empty()) return;
    const float a = clamp01(alpha.evaluate(time_));
    for (auto& [s, base] : sprites_) s->color.a = base * a;
    for (auto& [t, base] : texts_) t->color.a = base * a;
}

}  // namespace zel
