// The coin sink: whatever touches it (a body against its body, or a collider entering its trigger) is
// taken out of the simulation on the spot and destroyed at the end of the frame. Sinks sit beyond the
// edges of the picture, so the number of coins in flight stays bounded.
#pragma once

#include "engine/component.h"
#include "physics/body_contact.h"

namespace zel {

class destruyertodo : public ComponentOf<destruyertodo>, public BodyContactListener {
public:
    void on_body_contact(RigidBody2D& self, RigidBody2D& other) override;
    void on_trigger_enter(Collider& other) override;

    int destroyed() const { return destroyed_; }  // objects this sink has taken

private:
    void take(GameObject& other);
    int destroyed_ = 0;
};

}  // namespace zel
