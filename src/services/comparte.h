// The share button that slides in after a big win (on the object "COMPARTE", whose child
// "COMPARTE_LOGRO" is the button the popup manager answers). It waits off the left edge of the slot
// screen and slides to its place in nine steps, one every 0.02 s, eased by the scene's curve.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/curve.h"

namespace zel {

class TextBox;

class COMPARTE : public ComponentOf<COMPARTE> {
public:
    static constexpr float kStep = 0.125f;
    static constexpr double kStepSeconds = 0.02;
    static constexpr float kOffscreen = -5.5f;  // where it waits, left of the screen
    static constexpr float kDepth = 0.6f;

    void start() override;

    // Offers to share a win of `win` coins; `upright` is the screen layout it slides into.
    void mostrar(std::int64_t win, bool upright);
    // Slides out and forgets the win; nothing when no win is offered.
    void ocultar();

    // The button's horizontal position for slide parameter a (0 out, 1 in).
    float x_at(float a) const;

    std::int64_t ganado = 0;  // the win to share; 0 while hidden
    bool vertical = true;
    AnimationCurve curva = AnimationCurve::linear(0, 0, 1, 1);
    TextBox* texto = nullptr;  // the caption
    float altura = -2.09f, ancho = -1.81f;
    float fuera = kOffscreen;  // where it waits for this layout
    float slide = 0;           // where the slide is, 0 out .. 1 in

private:
    Sequence slide_to(float target);
    void place(float a);
    SequenceHandle slide_;
};

}  // namespace zel
