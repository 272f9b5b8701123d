// Shows the groups of objects that belong to the scene that came up and hides the others:
//
//   scene       LOBBY   TORNEO  FADE    FONDO
//   ruleta      hidden  hidden  shown   shown
//   slot_all    shown   shown   hidden  shown
//   lobby       shown   hidden  shown   hidden
//
// Any other scene leaves them as they are.
#pragma once

#include "engine/component.h"

namespace zel {

class GameObject;

class cambios_scenas : public ComponentOf<cambios_scenas> {
public:
    void start() override;

    GameObject* LOBBY = nullptr;
    GameObject* TORNEO = nullptr;
    GameObject* FADE = nullptr;
    GameObject* FONDO = nullptr;
};

// CS_SCENES marks the scene-group switch's object; it has no behaviour of its own.
class CS_SCENES : public ComponentOf<CS_SCENES> {};

}  // namespace zel
