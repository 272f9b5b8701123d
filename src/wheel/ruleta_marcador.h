// The pointer's flapper (`ruleta_marcador`): each peg of the turning wheel that strikes it tilts it
// to 40 degrees, ticks (sound and a short vibration) and tells its index; while the wheel still turns
// faster than 0.05 degrees a frame the flapper falls back a degree every 0.01 s.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class RULETA;
class SONIDOS;

class ruleta_marcador : public ComponentOf<ruleta_marcador>, public Inspectable {
public:
    static constexpr float kStrikeTilt = 40;
    static constexpr int kTickSound = 14;
    static constexpr int kTickVibration = 15;  // milliseconds

    void start() override;
    void on_trigger_enter(Collider& other) override;
    void inspect(FieldList& out) const override;
    // One fall-back step of the tilt.
    void tick();

    float anguloZ = 0;
    std::int32_t posicion = -1;  // index of the last peg that struck it
    ::zel::RULETA* RULETA = nullptr;
    ::zel::SONIDOS* SONIDOS = nullptr;

    int ticks() const { return ticks_; }

private:
    int ticks_ = 0;
};

}  // namespace zel
