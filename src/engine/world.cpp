#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/log.h"

namespace zel {

World::World() : runner_(clock_) {}

World::~World() {
    // Everything goes: first every on_destroy (they may still look at each other), then the memory.
    for (GameObject* o : order_) {
        for (auto& c : o->components_) {
            c->on_destroy();
            c->on_detach();
        }
    }
    colliders_.clear();
    overlapping_.clear();
}

GameObject& World::create(std::string name, GameObject* parent) {
    std::uint64_t id = next_id_++;
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, id, std::move(name)));
    GameObject& ref = *obj;
    owned_[id] = std::move(obj);
    if (parent && parent->template_) {
        ref.template_ = true;
        templates_.push_back(&ref);
    } else {
        order_.push_back(&ref);
        ++structure_epoch_;
    }
    if (parent) ref.set_parent(parent);
    return ref;
}

GameObject& World::create_template(std::string name) {
    std::uint64_t id = next_id_++;
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, id, std::move(name)));
    GameObject& ref = *obj;
    ref.template_ = true;
    owned_[id] = std::move(obj);
    templates_.push_back(&ref);
    return ref;
}

GameObject* World::find_template(std::string_view name) const {
    for (GameObject* t : templates_) {
        if (!t->parent_ && t->name_ == name) return t;
    }
    return nullptr;
}

GameObject* World::clone_tree(const GameObject& src, GameObject* parent, CloneMap& map) {
    GameObject& copy = create(src.name_, nullptr);
    if (parent) copy.set_parent(parent);
    map[&src] = &copy;
    copy.tag = src.tag;
    copy.layer = src.layer;
    copy.active_ = src.active_;
    touch_hierarchy();
    copy.transform_.set_local_position(src.transform_.local_position());
    copy.transform_.set_local_rotation(src.transform_.local_rotation());
    copy.transform_.set_local_scale(src.transform_.local_scale());
    for (auto& c : src.components_) copy.attach(c->clone());
    for (GameObject* ch : src.children_) clone_tree(*ch, &copy, map);
    return &copy;
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
    ++building_;
    CloneMap map;
    GameObject* copy = clone_tree(original, parent, map);
    copy->name_ = original.name_ + "(Clone)";
    copy->active_ = true;
    touch_hierarchy();
    for (auto& [from, to] : map) {
        for (auto& c : to->components_) c->remap(map);
    }
    --building_;
    awake_pending();
    return *copy;
}

void World::awake_pending() {
    if (building_ > 0) return;
    auto queue = std::move(awake_queue_);
    awake_queue_.clear();
    for (Component* c : queue) {
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
    }
}

void World::destroy(GameObject& obj) {
    if (obj.pending_destroy_) return;
    if (obj.template_ || !in_frame_) {
        destroy_now(obj);
        return;
    }
    obj.pending_destroy_ = true;
    destroy_queue_.push_back(&obj);
    for (GameObject* ch : obj.children_) destroy(*ch);
}

void World::destroy_now(GameObject& obj) {
    // Children first, so a parent's on_destroy never sees a half-gone child list.
    while (!obj.children_.empty()) destroy_now(*obj.children_.back());
    for (auto& c : obj.components_) {
        c->on_destroy();
        runner_.stop_owner(c.get());
        runner_.cancel_invokes(c.get());
        c->on_detach();
    }
    if (obj.parent_) std::erase(obj.parent_->children_, &obj);
    touch_parenting();  // a later object may take this one's address
    std::erase(obj.template_ ? templates_ : order_, &obj);
    ++structure_epoch_;
    std::erase(destroy_queue_, &obj);
    std::erase_if(awake_queue_, [&obj](Component* c) { return &c->object() == &obj; });
    owned_.erase(obj.id_);
}

void World::keep_across_loads(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    root->kept_ = true;
}

GameObject* World::find_impl(std::string_view name_or_path, bool include_inactive) const {
    auto slash = name_or_path.find('/');
    std::string_view first = name_or_path.substr(0, slash);
    for (GameObject* o : order_) {
        if (o->name_ != first) continue;
        GameObject* hit = o;
        if (slash != std::string_view::npos) hit = o->find_path(name_or_path.substr(slash + 1));
        if (hit && (include_inactive || hit->active_in_hierarchy())) return hit;
    }
    return nullptr;
}

GameObject* World::find(std::string_view name_or_path) const {
    return find_impl(name_or_path, false);
}
GameObject* World::find_any(std::string_view name_or_path) const {
    return find_impl(name_or_path, true);
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_) {
        if (o->tag == tag && o->active_in_hierarchy()) out.push_back(o);
    }
    return out;
}

GameObject* World::by_id(std::uint64_t id) const {
    auto it = owned_.find(id);
    return it == owned_.end() ? nullptr : it->second.get();
}

void World::register_scene(std::string name, SceneBuilder build) {
    scenes_[std::move(name)] = std::move(build);
}

bool World::has_scene(std::string_view name) const {
    return scenes_.count(std::string(name)) != 0;
}

bool World::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        log_line("unknown scene: " + std::string(name));
        return false;
    }
    pending_scene_ = std::string(name);
    scene_pending_ = true;
    if (!in_frame_) apply_scene_load();
    return true;
}

void World::apply_scene_load() {
    if (!scene_pending_) return;
    scene_pending_ = false;
    std::string name = std::move(pending_scene_);
    std::vector<GameObject*> roots;
    for (GameObject* o : order_) {
        if (!o->parent_ && !o->kept_) roots.push_back(o);
    }
    for (GameObject* r : roots) destroy_now(*r);
    scene_name_ = name;
    ++building_;
    scenes_[name](*this);
    --building_;
    awake_pending();
}

void World::apply_pending() {
    // Objects queued for destruction go in the order they were destroyed.
    while (!destroy_queue_.empty()) {
        GameObject* o = destroy_queue_.front();
        GameObject* root = o;
        while (root->parent_ && root->parent_->pending_destroy_) root = root->parent_;
        destroy_now(*root);
    }
    apply_scene_load();
}

void World::set_frame_hooks(std::function<void()> before, std::function<void()> after) {
    before_frame_ = std::move(before);
    after_frame_ = std::move(after);
}

void World::step(double dt) {
    if (before_frame_) before_frame_();
    // A behaviour that throws must not leave the frame open: the app's after-hook still runs.
    struct FrameEnd {
        World& w;
        ~FrameEnd() {
            w.in_frame_ = false;
            if (w.after_frame_) w.after_frame_();
        }
    } frame_end{*this};
    in_frame_ = true;
    clock_.advance(dt);
    input_.latch();
    if (frame_work_) frame_work_();

    // The lists of components to start and to update are kept between frames and made again only
    // when objects or components came or went, or a component started; their order is always object
    // creation order, then component order, as a walk of every object would give.
    const std::size_t n = order_.size();
    if (lists_epoch_ != structure_epoch_) rebuild_component_lists(n);
    std::vector<Component*>& to_start = start_scratch_;
    to_start.clear();
    // Most unstarted components sit on hidden objects (closed popups, spare cells): those can only start
    // once activity changes, so the scan looks at the others alone until then.
    if (startable_lists_epoch_ != lists_epoch_ || startable_hierarchy_epoch_ != hierarchy_epoch_) {
        startable_.clear();
        for (Component* c : unstarted_) {
            if (c->object_->active_in_hierarchy()) startable_.push_back(c);
        }
        startable_lists_epoch_ = lists_epoch_;
        startable_hierarchy_epoch_ = hierarchy_epoch_;
    }
    for (Component* c : startable_) {
        if (!c->started_ && c->enabled && c->object_->active_in_hierarchy()) to_start.push_back(c);
    }
    for (Component* c : to_start) {
        // An earlier start may have destroyed or hidden it; a destroyed one is still in memory until
        // the end of the frame.
        if (c->started_ || !c->active_and_enabled()) continue;
        c->started_ = true;
        ++structure_epoch_;
        c->start();
    }

    if (lists_epoch_ != structure_epoch_) rebuild_component_lists(n);
    // Copied: an update may add objects or components, which makes the lists again.
    std::vector<Component*>& to_update = update_scratch_;
    to_update.assign(started_.begin(), started_.end());
    for (Component* c : to_update) {
        // active_and_enabled, read here without a call: most frames update a few hundred components.
        if (c->enabled && c->object_ && c->object_->active_in_hierarchy()) c->update();
    }

    runner_.resume_due();
    run_sensors();
    runner_.resume_end_of_frame();
    apply_pending();
}

void World::rebuild_component_lists(std::size_t object_count) {
    unstarted_.clear();
    started_.clear();
    for (std::size_t i = 0; i < object_count && i < order_.size(); ++i) {
        for (auto& c : order_[i]->components_) (c->started_ ? started_ : unstarted_).push_back(c.get());
    }
    lists_epoch_ = structure_epoch_;
}

// ---- sensors ----

void World::register_collider(Collider& c) {
    colliders_.push_back(&c);
}

void World::unregister_collider(Collider& c) {
    std::erase(colliders_, &c);
    std::erase_if(overlapping_, [&c](const auto& p) { return p.first == &c || p.second == &c; });
}

namespace {

// A collider's place this frame, worked out once however many pairs it is in.
struct PlacedCollider {
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    bool active = false;
    bool trigger = false;
    bool is_3d = false;
    std::uint32_t category = 0, mask = 0;
    Collider2D::World2D shape2{};
    Collider3D::World3D shape3{};
    // A sphere (a circle for 2D, z = 0) holding the whole shape, a little larger than needed, so a
    // pair whose spheres are apart cannot overlap and skips the exact test.
    double c[3] = {0, 0, 0};
    double bound = 0;
};

void place_bounds(PlacedCollider& p) {
    double r = 0;
    if (p.is_3d) {
        const auto& s = p.shape3;
        p.c[0] = s.center.x, p.c[1] = s.center.y, p.c[2] = s.center.z;
        r = s.sphere ? std::fabs(double{s.radius})
                     : std::sqrt(double{s.half.x} * s.half.x + double{s.half.y} * s.half.y +
                                 double{s.half.z} * s.half.z);
    } else {
        const auto& s = p.shape2;
        p.c[0] = s.center.x, p.c[1] = s.center.y, p.c[2] = 0;
        r = s.circle ? std::fabs(double{s.radius})
                     : std::sqrt(double{s.half.x} * s.half.x + double{s.half.y} * s.half.y);
    }
    p.bound = r * (1 + 1e-4) + 1e-4;
}

// The same place bit for bit (a NaN equals itself): the pairs found from it cannot differ.
template <class Shape>
bool same_shape(const Shape& a, const Shape& b, float Shape::*last_float, bool Shape::*flag) {
    static_assert(std::is_trivially_copyable_v<Shape>);
    // The floats come first and back to back; the padding after the flag is left out.
    const std::size_t floats = static_cast<std::size_t>(reinterpret_cast<const char*>(&(a.*last_float)) -
                                                        reinterpret_cast<const char*>(&a)) +
                               sizeof(float);
    return a.*flag == b.*flag && std::memcmp(&a, &b, floats) == 0;
}

bool same_place(const PlacedCollider& a, const PlacedCollider& b) {
    if (a.collider != b.collider || a.active != b.active) return false;
    if (!a.active) return true;
    if (a.owner != b.owner || a.trigger != b.trigger || a.is_3d != b.is_3d || a.category != b.category ||
        a.mask != b.mask)
        return false;
    return a.is_3d
               ? same_shape(a.shape3, b.shape3, &Collider3D::World3D::radius, &Collider3D::World3D::sphere)
               : same_shape(a.shape2, b.shape2, &Collider2D::World2D::radius, &Collider2D::World2D::circle);
}

bool bounds_apart(const PlacedCollider& a, const PlacedCollider& b) {
    const double dx = a.c[0] - b.c[0], dy = a.c[1] - b.c[1], dz = a.c[2] - b.c[2], r = a.bound + b.bound;
    return dx * dx + dy * dy + dz * dz > r * r;
}

bool pair_overlaps(const PlacedCollider& a, const PlacedCollider& b) {
    if (a.is_3d != b.is_3d) return false;
    if (bounds_apart(a, b)) return false;
    if (a.is_3d) return overlaps(a.shape3, b.shape3);
    return overlaps(a.shape2, b.shape2);
}

void tell(Collider& self, Collider& other, bool enter) {
    // Copy the list: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : self.object().components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->active_and_enabled()) continue;
        if (enter) {
            c->on_trigger_enter(other);
        } else {
            c->on_trigger_exit(other);
        }
    }
}

// The overlapping pairs of the placed colliders, in the order a full (trigger, other) scan in list order
// gives.
void find_pairs(const std::vector<PlacedCollider>& pl, std::vector<std::pair<Collider*, Collider*>>& now) {
    // Each kind (2D, 3D) is kept sorted along the axis where its centres spread most, so a trigger
    // looks only at the colliders whose intervals along that axis can meet its own. The intervals are a
    // little wider than the bounding spheres, so a pair left out is one whose spheres are apart by a
    // clear margin; every pair looked at goes through the same tests as before, and the pairs come out
    // in the order a full (trigger, other) scan in list order gives.
    struct SweepItem {
        double at = 0;     // the centre along the axis
        double reach = 0;  // half the interval
        std::size_t index = 0;
    };
    thread_local std::vector<std::size_t> sweep[2];  // last frame's order: the sort has little to do
    thread_local std::vector<SweepItem> items;
    thread_local std::vector<char> listed;
    listed.assign(pl.size(), 0);
    for (int kind = 0; kind < 2; ++kind) {
        std::erase_if(sweep[kind], [&](std::size_t i) {
            if (i >= pl.size() || !pl[i].active || listed[i] || pl[i].is_3d != (kind == 1)) return true;
            listed[i] = 1;
            return false;
        });
    }
    for (std::size_t i = 0; i < pl.size(); ++i) {
        if (pl[i].active && !listed[i]) sweep[pl[i].is_3d ? 1 : 0].push_back(i);
    }
    now.clear();
    auto consider = [&](std::size_t i, std::size_t j) {
        const PlacedCollider& t = pl[i];
        const PlacedCollider& o = pl[j];
        if (j == i || (o.trigger && j < i)) return;
        if (!(t.category & o.mask) || !(o.category & t.mask) || t.owner == o.owner) return;
        if (pair_overlaps(t, o)) now.emplace_back(t.collider, o.collider);
    };
    // Pairs of each trigger, for the triggers in list order (of either kind).
    thread_local std::vector<std::vector<std::size_t>> per_trigger;
    per_trigger.resize(pl.size());
    for (std::size_t i = 0; i < pl.size(); ++i) per_trigger[i].clear();
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<std::size_t>& list = sweep[kind];
        const bool any_trigger =
            std::any_of(list.begin(), list.end(), [&](std::size_t i) { return pl[i].trigger; });
        if (!any_trigger) continue;  // no pairs, and its places were left blank
        double mean[3] = {0, 0, 0}, spread[3] = {0, 0, 0};
        bool finite = true;
        for (std::size_t i : list) {
            for (int k = 0; k < 3; ++k) mean[k] += pl[i].c[k];
            finite = finite && std::isfinite(pl[i].bound);
        }
        for (double& m : mean) m /= static_cast<double>(list.size());
        for (std::size_t i : list) {
            for (int k = 0; k < 3; ++k) spread[k] += (pl[i].c[k] - mean[k]) * (pl[i].c[k] - mean[k]);
        }
        finite = finite && std::isfinite(spread[0] + spread[1] + spread[2]);
        if (!finite) {
            // A shape out of range (a broken scale): every pair, as a full scan would.
            for (std::size_t i : list) {
                if (!pl[i].trigger) continue;
                for (std::size_t j : list) per_trigger[i].push_back(j);
            }
            continue;
        }
        const int axis =
            spread[0] >= spread[1] ? (spread[0] >= spread[2] ? 0 : 2) : (spread[1] >= spread[2] ? 1 : 2);
        items.resize(list.size());
        double widest = 0;
        for (std::size_t a = 0; a < list.size(); ++a) {
            const PlacedCollider& p = pl[list[a]];
            items[a] = {p.c[axis], p.bound * 1.001 + 1e-6, list[a]};
            widest = std::max(widest, items[a].reach);
        }
        for (std::size_t a = 1; a < items.size(); ++a) {
            const SweepItem v = items[a];
            std::size_t b = a;
            for (; b > 0 && items[b - 1].at > v.at; --b) items[b] = items[b - 1];
            items[b] = v;
        }
        for (std::size_t a = 0; a < items.size(); ++a) list[a] = items[a].index;
        for (const SweepItem& t : items) {
            if (!pl[t.index].trigger) continue;
            const double from = t.at - (t.reach + widest), to = t.at + (t.reach + widest);
            auto it = std::lower_bound(items.begin(), items.end(), from,
                                       [](const SweepItem& x, double v) { return x.at < v; });
            std::vector<std::size_t>& mine = per_trigger[t.index];
            for (; it != items.end() && it->at <= to; ++it) {
                if (std::fabs(it->at - t.at) <= t.reach + it->reach) mine.push_back(it->index);
            }
        }
    }
    for (std::size_t i = 0; i < pl.size(); ++i) {
        std::vector<std::size_t>& mine = per_trigger[i];
        if (mine.empty()) continue;
        // Mostly in order already (equal places keep list order).
        for (std::size_t a = 1; a < mine.size(); ++a) {
            const std::size_t v = mine[a];
            std::size_t b = a;
            for (; b > 0 && mine[b - 1] > v; --b) mine[b] = mine[b - 1];
            mine[b] = v;
        }
        for (std::size_t j : mine) consider(i, j);
    }
}

}  // namespace

void World::run_sensors() {
    // Pairs are (trigger, other) with the trigger first; two triggers pair once, in list order.
    // The places are kept per thread between frames, so a frame does not clear and refill a new list.
    thread_local std::vector<PlacedCollider> placed;
    placed.resize(colliders_.size());
    bool has_trigger[2] = {false, false};  // by kind: 2D, 3D
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        PlacedCollider& p = placed[i];
        p.collider = colliders_[i];
        p.active = p.collider->active_and_enabled();
        if (!p.active) continue;
        p.owner = &p.collider->object();
        p.trigger = p.collider->is_trigger;
        p.category = p.collider->category;
        p.mask = p.collider->mask;
        p.is_3d = p.collider->is_3d();
        if (p.trigger) has_trigger[p.is_3d ? 1 : 0] = true;
    }
    // Every pair has a trigger of its own kind, so a kind without one (the 2D touch targets, mostly)
    // has no pairs and its places are not worked out: they are left blank.
    for (PlacedCollider& p : placed) {
        if (!p.active) continue;
        if (!has_trigger[p.is_3d ? 1 : 0]) {
            p.shape2 = {};
            p.shape3 = {};
            continue;
        }
        if (p.is_3d) {
            p.shape3 = static_cast<const Collider3D*>(p.collider)->world_shape();
        } else {
            p.shape2 = static_cast<const Collider2D*>(p.collider)->world_shape();
        }
        place_bounds(p);
    }
    // The pairs depend on the places alone, so a frame in which no collider moved, came, went or changed
    // finds last frame's pairs (still in `now`): most frames between spins.
    thread_local std::vector<PlacedCollider> last_placed;
    thread_local std::vector<std::pair<Collider*, Collider*>> now;
    const bool unmoved = last_placed.size() == placed.size() &&
                         std::equal(placed.begin(), placed.end(), last_placed.begin(), same_place);
    if (!unmoved) {
        // Swapped, not copied: every field a comparison reads is written again next frame.
        std::swap(placed, last_placed);
        find_pairs(last_placed, now);
    }
    // Most frames nothing comes or goes.
    if (now == overlapping_) return;
    // Sorted copies answer "was this pair there" without a scan per pair; the events keep list order.
    using Pair = std::pair<Collider*, Collider*>;
    std::vector<Pair> now_sorted(now), before_sorted(overlapping_);
    std::sort(now_sorted.begin(), now_sorted.end());
    std::sort(before_sorted.begin(), before_sorted.end());
    auto contains = [](const std::vector<Pair>& sorted, const Pair& p) {
        return std::binary_search(sorted.begin(), sorted.end(), p);
    };
    std::vector<std::pair<Collider*, Collider*>> exits, enters;
    for (const auto& p : overlapping_) {
        if (!contains(now_sorted, p)) exits.push_back(p);
    }
    for (const auto& p : now) {
        if (!contains(before_sorted, p)) enters.push_back(p);
    }
    overlapping_ = now;
    // A handler may destroy or hide colliders; a pair whose collider left the registry is skipped.
    auto alive = [this](Collider* c) {
        return std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end();
    };
    for (auto& [a, b] : exits) {
        if (!alive(a) || !alive(b)) continue;
        tell(*a, *b, false);
        tell(*b, *a, false);
    }
    for (auto& [a, b] : enters) {
        if (!alive(a) || !alive(b)) continue;
        tell(*a, *b, true);
        tell(*b, *a, true);
    }
}

Collider2D* World::raycast_2d(Vec2 p) const {
    Collider2D* best = nullptr;
    float best_z = 0;
    for (Collider* c : colliders_) {
        if (c->is_3d() || !c->active_and_enabled()) continue;
        auto* c2 = static_cast<Collider2D*>(c);
        if (!c2->contains(p)) continue;
        float z = c2->object().transform().position().z;
        if (!best || z < best_z || (z == best_z && c2->object().id() > best->object().id())) {
            best = c2;
            best_z = z;
        }
    }
    return best;
}

std::vector<const Camera*> World::cameras() const {
    std::vector<const Camera*> out;
    for (GameObject* o : order_) {
        if (!o->active_in_hierarchy()) continue;
        for (auto& c : o->components_) {
            if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && cam->enabled) out.push_back(cam);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const Camera* World::main_camera() const {
    if (GameObject* o = find("Main Camera")) {
        if (auto* cam = o->get<Camera>(); cam && cam->enabled) return cam;
    }
    return nullptr;
}

std::string World::touched_name() const {
    const Collider2D* hit = raycast_screen(input_.pointer_position());
    return hit ? hit->object().name() : std::string();
}

Collider2D* World::raycast_screen(Vec2 screen_point, const Camera* camera) const {
    if (!camera) camera = main_camera();
    if (!camera) {
        auto cams = cameras();
        for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
            if (camera_view(**it, screen_size_).contains(screen_point)) {
                camera = *it;
                break;
            }
        }
    }
    if (!camera) return nullptr;
    CameraView view = camera_view(*camera, screen_size_);
    if (!view.contains(screen_point)) return nullptr;
    return raycast_2d(view.to_world(screen_point));
}

}  // namespace zel
