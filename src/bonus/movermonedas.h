// The coin lift: a coin that enters it is brought forward to local depth -1.5 (its place across the
// screen is kept), so it is drawn in front of what it passed behind.
#pragma once

#include "engine/component.h"
#include "physics/body_contact.h"

namespace zel {

class movermonedas : public ComponentOf<movermonedas>, public BodyContactListener {
public:
    void on_body_contact(RigidBody2D& self, RigidBody2D& other) override;
    void on_trigger_enter(Collider& other) override;
};

}  // namespace zel
