// A banner's own animation, made with its template: the banner's body grows in, holds with a gentle
// pulse and fades out over `length` seconds of playback. Only its playback speed is changed from
// outside (the banner controller holds it at 0 while free spins are played). Its end removes the banner
// (through ANIMAR_CARTEL::destruir when the object has one).
#pragma once

#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/curve.h"

namespace zel {

class GameObject;
class SpriteRenderer;
class TextBox;

class BannerAnimation : public ComponentOf<BannerAnimation> {
public:
    GameObject* target = nullptr;  // what grows and fades: a child holding the frame, bulbs and texts
    AnimationCurve scale;          // the target's scale by playback time
    AnimationCurve alpha;          // multiplies the target's pictures' and texts' alpha, by playback time
    float pulse = 0;               // relative size of the breathing while it holds
    float pulse_rate = 1.5f;       // breaths per second
    float length = 3;              // seconds of playback; its end removes the banner
    float speed = 1;               // playback speed; 0 holds the picture where it is

    float time() const { return time_; }
    bool ended() const { return ended_; }

    void awake() override;
    void update() override;
    void remap(const CloneMap& map) override;

private:
    void pose();
    float time_ = 0;
    bool ended_ = false;
    std::vector<std::pair<SpriteRenderer*, float>> sprites_;  // with their own alpha
    std::vector<std::pair<TextBox*, float>> texts_;
};

}  // namespace zel
