// Behaviours attached to scene objects. The world calls start() once before the first update() of an
// active component, update() every frame while it is active and enabled, and on_destroy() when its
// object goes. Sequences and invocations started through a component end with it (and its sequences
// also stop when its object is deactivated).
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/sequence.h"
#include "engine/sequence_runner.h"

namespace zel {

class GameObject;
class World;
class Collider;

// Old object -> its copy, for components that hold references into a template they are copied with.
using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;

    GameObject& object() const { return *object_; }
    World& world() const;
    bool enabled = true;
    bool started() const { return started_; }
    // True when its object is active in the hierarchy and the component is enabled.
    bool active_and_enabled() const;

    // Called once the scene (or copied template) holding it is fully built.
    virtual void awake() {}
    virtual void start() {}
    // The base has nothing to do each frame: once it has run, the world stops calling it.
    virtual void update() { no_update_ = true; }
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}

    // A copy for instantiate(); use ComponentOf<T> to get it for free.
    virtual std::unique_ptr<Component> clone() const = 0;
    // After a copy: repoint references to objects inside the copied tree.
    virtual void remap(const CloneMap& /*map*/) {}
    // Lets the world keep per-kind registries (colliders, cameras).
    virtual void on_attach() {}
    virtual void on_detach() {}

    // Runs the sequence at once up to its first wait. Refused (with a diagnostic) while the object is
    // inactive, as a behaviour on a hidden object has nothing to animate.
    SequenceHandle start_sequence(Sequence seq);
    void stop_sequences();
    InvokeHandle invoke(std::function<void()> fn, double delay);
    InvokeHandle invoke_repeating(std::function<void()> fn, double first_delay, double period);
    void cancel_invokes();

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool started_ = false;
    bool awoken_ = false;
    bool no_update_ = false;  // its update() is the base's
};

template <class T>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace zel
