// Components that want to hear when their object's body starts touching another body (or overlapping
// it, when either is a sensor) implement this next to Component. The physics world calls it after the
// step that made the contact, once per new contact, on every active and enabled component of both
// objects.
#pragma once

namespace zel {

class RigidBody2D;

class BodyContactListener {
public:
    virtual ~BodyContactListener() = default;
    // `self` is the body of the listener's own object, `other` the one it touched.
    virtual void on_body_contact(RigidBody2D& self, RigidBody2D& other) = 0;
};

}  // namespace zel
