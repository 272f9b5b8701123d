/*
 * Ties components, transforms and the object tree to their World. Component calls pass through the
 * owning object to the World's sequences. World matrices and active states are cached: writers
 * bump counters, and readers recompute when the counter saved beside a result no longer matches.
 * Ancestor walks follow parent_ up to the root, so they rely on set_parent keeping the tree free
 * of cycles.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace zel {

// ---- Component ----

World& Component::world() const {
    return object_->world();
}

bool Component::active_and_enabled() const {
    return enabled && object_ && object_->active_in_hierarchy();
}

SequenceHandle Component::start_sequence(Sequence seq) {
    // object_ is tested first because world() dereferences it; a refused start returns an empty
    // handle.
    if (!object_ || !object_->active_in_hierarchy()) {
        log_line("sequence not started: object '" + (object_ ? object_->name() : std::string("?")) +
                 "' is inactive");
        return {};
    }
    return world().sequences().start(this, std::move(seq));
}

void Component::stop_sequences() {
    world().sequences().stop_owner(this);
}

InvokeHandle Component::invoke(std::function<void()> fn, double delay) {
    return world().sequences().invoke(this, std::move(fn), delay);
}

InvokeHandle Component::invoke_repeating(std::function<void()> fn, double first_delay, double period) {
    return world().sequences().invoke_repeating(this, std::move(fn), first_delay, period);
}

void Component::cancel_invokes() {
    world().sequences().cancel_invokes(this);
}

// ---- Transform ----

namespace {

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN with the same bits counts as
// unchanged and keeps the caches.
bool same_bits(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

}  // namespace

// The local count outdates this transform's cached local matrix and feeds the chain sums below it;
// the World's epoch ends the shortcut in world_matrix() for every transform.
void Transform::changed() {
    ++local_version_;
    if (owner_) ++owner_->world().transform_epoch_;
}

void Transform::set_local_position(Vec3 p) {
    if (same_bits(&p, &local_position_, sizeof(Vec3))) return;
    local_position_ = p;
    changed();
}

void Transform::set_local_rotation(Quat q) {
    if (same_bits(&q, &local_rotation_, sizeof(Quat))) return;
    local_rotation_ = q;
    changed();
}

void Transform::set_local_scale(Vec3 s) {
    if (same_bits(&s, &local_scale_, sizeof(Vec3))) return;
    local_scale_ = s;
    changed();
}

const Affine& Transform::refresh_local() const {
    cached_local_ = local_matrix();
    local_cache_version_ = local_version_;
    local_cache_valid_ = true;
    return cached_local_;
}

// With counts of 3 on the root, 2 on its child and 1 here, the sum is 6; moving the root makes it
// 7. Counts only grow, so under unchanged parents an old sum cannot come back.
std::uint64_t Transform::chain_signature() const {
    const std::uint64_t now = owner_->world().transform_epoch_;
    if (chain_signature_epoch_ == now) return chain_signature_;
    const GameObject* p = owner_->parent();
    chain_signature_ = local_version_ + (p ? p->transform().chain_signature() : 0);
    chain_signature_epoch_ = now;
    return chain_signature_;
}

const Affine& Transform::check_world_matrix() const {
    const World& w = owner_->world();
    const std::uint64_t signature = chain_signature();
    const std::uint64_t epoch = w.parent_epoch_;
    checked_transform_epoch_ = w.transform_epoch_;
    // The parenting epoch is compared too, since a different chain of parents can add up to the
    // same sum.
    if (cache_valid_ && signature == cached_signature_ && epoch == cached_parent_epoch_) return cached_world_;
#if defined(__SSE2__)
    AffineLanes m = AffineLanes::load(cached_local());
    // Folds from the leaf upwards: parent * local, then grandparent * that. Float products depend
    // on grouping, so another order could change the last bits.
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        m = AffineLanes::multiply(AffineLanes::load(p->transform().cached_local()), m);
    m.store(cached_world_);
#else
    Affine m = cached_local();
    for (GameObject* p = owner_->parent(); p; p = p->parent()) m = p->transform().cached_local() * m;
    cached_world_ = m;
#endif
    ++world_serial_;
    cached_signature_ = signature;
    cached_parent_epoch_ = epoch;
    cache_valid_ = true;
    return cached_world_;
}

Vec3 Transform::position() const {
    return world_matrix().t;
}

void Transform::set_position(Vec3 world) {
    GameObject* p = owner_->parent();
    // The parent's inverse matrix takes the world point into the parent's space; a root's local
    // position already is its world position.
    set_local_position(p ? p->transform().world_matrix().inverse().point(world) : world);
}

Quat Transform::rotation() const {
    Quat q = local_rotation_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) q = p->transform().local_rotation() * q;
    return q;
}

// Multiplies per axis and ignores rotation, so it is only approximate when a rotated object sits
// under an unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
    Vec3 s = local_scale_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) s = s * p->transform().local_scale();
    return s;
}

// ---- GameObject ----

GameObject::~GameObject() = default;

GameObject::GameObject(World& w, std::uint64_t id, std::string name)
    : world_(&w), hierarchy_epoch_(&w.hierarchy_epoch_), name_(std::move(name)), id_(id) {
    transform_.owner_ = this;
    transform_.transform_epoch_ = &w.transform_epoch_;
}

bool GameObject::refresh_active() const {
    bool on = true;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) {
            on = false;
            break;
        }
    }
    active_cached_ = on;
    active_epoch_ = world_->hierarchy_epoch_;
    return on;
}

void GameObject::set_active(bool on) {
    if (active_ == on) return;
    // Read before the flag flips: an object already inactive through an ancestor has no transition
    // to handle.
    bool was = active_in_hierarchy();
    active_ = on;
    world_->touch_hierarchy();
    if (was && !active_in_hierarchy()) stop_inactive_sequences();
}

void GameObject::stop_inactive_sequences() {
    for (auto& c : components_) world_->sequences().stop_owner(c.get());
    for (GameObject* ch : children_) ch->stop_inactive_sequences();
}

void GameObject::set_parent(GameObject* p, bool keep_world) {
    if (p == parent_ || p == this) return;
    // Walks up from the new parent; meeting this object there means the move would close a loop,
    // and the ancestor walks would never end.
    for (GameObject* a = p; a; a = a->parent_) {
        if (a == this) {
            log_line("set_parent refused: '" + p->name() + "' is inside '" + name_ + "'");
            return;
        }
    }
    // Taken before the links change, because all three are worked out through the old parent.
    Affine world = transform_.world_matrix();
    Quat world_rot = transform_.rotation();
    Vec3 world_scale = transform_.lossy_scale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    world_->touch_parenting();
    if (keep_world) {
        if (p) {
            Affine pinv = p->transform().world_matrix().inverse();
            transform_.set_local_position(pinv.point(world.t));
            Quat pr = p->transform().rotation();
            // For a unit quaternion the negated x, y, z give the inverse, so this is the parent's
            // inverse rotation times the world rotation.
            transform_.set_local_rotation(Quat{-pr.x, -pr.y, -pr.z, pr.w} * world_rot);
            Vec3 ps = p->transform().lossy_scale();
            // A world scale of 6 under a parent scale of 2 gives 3; under a parent scale of 0 the
            // 6 is kept, avoiding a division by zero.
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            transform_.set_local_scale(
                {div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z)});
        } else {
            transform_.set_local_position(world.t);
            transform_.set_local_rotation(world_rot);
            transform_.set_local_scale(world_scale);
        }
    }
}

GameObject* GameObject::child(std::string_view n) const {
    for (GameObject* c : children_) {
        if (c->name_ == n) return c;
    }
    return nullptr;
}

// For "B/C" the first pass finds B and leaves "C", the second finds C and leaves nothing. An empty
// path returns this object, and a missing step ends the loop with nullptr.
GameObject* GameObject::find_path(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        cur = cur->child(step);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* a = parent_; a; a = a->parent_) p = a->name_ + "/" + p;
    return p;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    // Still valid after the move below, which hands over the pointer and leaves the component
    // where it is.
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++world_->structure_epoch_;
    if (template_) return;  // copies get their own attach and awake
    ref.on_attach();
    // While the World is building, awake() is put off through the queue; otherwise it runs before
    // attach returns.
    if (world_->building_ > 0) {
        world_->awake_queue_.push_back(&ref);
    } else {
        ref.awoken_ = true;
        ref.awake();
    }
}

// ---- ObjectRef ----

ObjectRef::ObjectRef(const GameObject* o) : world_(o ? &o->world() : nullptr), id_(o ? o->id() : 0) {}

// Looks the id up on each call instead of keeping an object pointer; the World itself must outlive
// the reference.
GameObject* ObjectRef::get() const {
    return world_ ? world_->by_id(id_) : nullptr;
}

}  // namespace zel
