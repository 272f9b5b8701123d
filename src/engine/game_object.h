// Scene objects: a name, a tag, a layer, an active flag, a place in the parent/child tree, a transform
// and a list of components. Objects belong to a World, which creates and destroys them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/affine.h"
#include "engine/component.h"
#include "engine/math.h"

namespace zel {

class GameObject;

// Position, rotation and scale relative to the parent (or the world for a root object).
class Transform {
public:
    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    // A write of the same bits changes nothing, so the cached matrices stay good.
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);

    Vec3 local_euler() const { return local_rotation_.to_euler(); }
    void set_local_euler(Vec3 degrees) { set_local_rotation(Quat::euler(degrees)); }
    // Turns about an axis given in the object's own frame, like a wheel about its axle.
    void rotate_local(Vec3 axis, float degrees) {
        set_local_rotation(local_rotation_ * Quat::axis_angle(axis, degrees));
    }

    Affine local_matrix() const { return Affine::trs(local_position_, local_rotation_, local_scale_); }
    // Worked out once and kept until this transform, an ancestor's or the parent chain changes; the
    // product is folded in the same order as ever, so the numbers are the same bit for bit.
    const Affine& world_matrix() const {
        // Nothing in the world moved since this matrix was last checked: answered without a call.
        if (cache_valid_ && checked_transform_epoch_ == *transform_epoch_) return cached_world_;
        return check_world_matrix();
    }
    // Changes whenever world_matrix() works its matrix out again: while it stands still (read after a
    // call), the matrix is the same bit for bit.
    std::uint64_t world_matrix_serial() const { return world_serial_; }
    Vec3 position() const;  // world position
    void set_position(Vec3 world);
    Quat rotation() const;  // world rotation
    Vec3 lossy_scale() const;

private:
    friend class GameObject;
    friend class World;
    void changed();
    const Affine& check_world_matrix() const;
    const std::uint64_t* transform_epoch_ = nullptr;  // the world's, set with owner_

    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    GameObject* owner_ = nullptr;
    // The world matrix cache. Every transform counts its own changes; a cached matrix is good while no
    // transform of the world changed since it was checked (the world's transform epoch), and otherwise
    // while the sum of the counts up the chain and the world's parenting epoch are what they were.
    std::uint64_t local_version_ = 0;
    mutable std::uint64_t cached_signature_ = 0;
    mutable std::uint64_t cached_parent_epoch_ = 0;
    mutable std::uint64_t checked_transform_epoch_ = 0;
    mutable bool cache_valid_ = false;
    mutable Affine cached_world_{};
    mutable std::uint64_t world_serial_ = 0;
    // local_matrix() as of local_version_ (valid when local_cache_valid_): the same function of the same
    // numbers, so reusing it changes no bit.
    const Affine& cached_local() const {
        if (local_cache_valid_ && local_cache_version_ == local_version_) return cached_local_;
        return refresh_local();
    }
    const Affine& refresh_local() const;
    // The sum of local_version_ up the chain, kept for one value of the world's transform epoch, so
    // siblings share their parents' part of it.
    std::uint64_t chain_signature() const;
    mutable std::uint64_t chain_signature_ = 0;
    mutable std::uint64_t chain_signature_epoch_ = 0;
    mutable bool local_cache_valid_ = false;
    mutable std::uint64_t local_cache_version_ = 0;
    mutable Affine cached_local_{};
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::uint64_t id() const { return id_; }
    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    std::string tag;
    int layer = 0;  // 0..31; cameras draw the layers in their mask

    bool active_self() const { return active_; }
    // Cached until any object's active flag or parent changes.
    bool active_in_hierarchy() const {
        if (template_) return false;
        if (active_epoch_ == *hierarchy_epoch_) return active_cached_;
        return refresh_active();
    }
    // Deactivating stops the sequences of every component that stops being active.
    void set_active(bool on);
    bool is_template() const { return template_; }
    bool pending_destroy() const { return pending_destroy_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents; with keep_world the object stays where it is on screen.
    void set_parent(GameObject* p, bool keep_world = false);
    GameObject* child(std::string_view name) const;  // a direct child by name
    // A descendant by a relative path "B/C" (each step a direct child).
    GameObject* find_path(std::string_view path) const;
    std::string path() const;  // "Root/…/Name"

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_) {
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        }
        return nullptr;
    }
    // The first such component on this object or a descendant (depth first, children in order).
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (T* p = get<T>()) return p;
        for (GameObject* ch : children_) {
            if (T* p = ch->get_in_children<T>(include_inactive)) return p;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    GameObject(World& w, std::uint64_t id, std::string name);
    bool refresh_active() const;
    void attach(std::unique_ptr<Component> c);
    void stop_inactive_sequences();

    World* world_;
    const std::uint64_t* hierarchy_epoch_;  // the world's: read here so the cached answer needs no call
    std::string name_;
    std::uint64_t id_;
    bool active_ = true;
    bool template_ = false;
    bool kept_ = false;
    bool pending_destroy_ = false;
    mutable bool active_cached_ = false;
    mutable std::uint64_t active_epoch_ = 0;  // the world's hierarchy epoch active_cached_ belongs to
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// After instantiate: where a reference into the copied tree now points. An object or component outside
// the copied tree gives nullptr (a copy never points into its template).
inline GameObject* remapped(GameObject* o, const CloneMap& map) {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
}
template <class T>
T* remapped(T* c, const CloneMap& map) {
    GameObject* o = c ? remapped(&c->object(), map) : nullptr;
    return o ? o->template get<T>() : nullptr;
}

// A reference to an object that may be destroyed: resolves to nullptr once it is gone.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(
        const GameObject* o);  // NOLINT(google-explicit-constructor): a reference is made from an object
    GameObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    GameObject* operator->() const { return get(); }

private:
    World* world_ = nullptr;
    std::uint64_t id_ = 0;
};

// A reference to a behaviour on an object that may be destroyed (a banner, a bonus game, a panel): the
// first T on that object while it lasts, nullptr once it is gone. Hold one of these, not a T*, across
// frames whenever the object can go before the holder does.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(const T* c)  // NOLINT(google-explicit-constructor): a reference is made from a component
        : object_(c ? &c->object() : nullptr) {}
    T* get() const {
        GameObject* o = object_.get();
        return o ? o->template get<T>() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    ObjectRef object_;
};

}  // namespace zel
