#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/sensor_pass.h"

namespace zel {

World::World() : runner_(clock_), sensor_pass_(std::make_unique<SensorPass>()) {}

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
    // Lists made for these very objects, where starts alone change nothing but which list a component
    // is in: then the started ones move over instead of the lists being made again.
    const bool lists_current = lists_epoch_ == structure_epoch_ && lists_object_count_ == n;
    const std::uint64_t epoch_before_starts = structure_epoch_;
    std::vector<Component*>& started_now = started_scratch_;
    started_now.clear();
    for (Component* c : to_start) {
        // An earlier start may have destroyed or hidden it; a destroyed one is still in memory until
        // the end of the frame.
        if (c->started_ || !c->active_and_enabled()) continue;
        c->started_ = true;
        ++structure_epoch_;
        started_now.push_back(c);
        c->start();
    }

    if (lists_epoch_ != structure_epoch_) {
        if (lists_current && structure_epoch_ - epoch_before_starts == started_now.size()) {
            move_started(started_now);
        } else {
            rebuild_component_lists(n);
        }
    }
    // Copied: an update may add objects or components, which makes the lists again.
    std::vector<Component*>& to_update = update_scratch_;
    to_update.assign(started_.begin(), started_.end());
    bool idle_found = false;
    for (Component* c : to_update) {
        // active_and_enabled, read here without a call: most frames update a few hundred components.
        if (c->enabled && c->object_ && c->object_->active_in_hierarchy()) {
            c->update();
            idle_found = idle_found || c->no_update_;
        }
    }
    // Components without an update of their own leave the list (it is made again without them).
    if (idle_found && lists_epoch_ == structure_epoch_) {
        std::erase_if(started_, [](const Component* c) { return c->no_update_; });
    }

    runner_.resume_due();
    run_sensors();
    runner_.resume_end_of_frame();
    apply_pending();
}

void World::move_started(const std::vector<Component*>& started_now) {
    // The lists as a new walk would make them: the started ones leave the unstarted list (and its
    // startable part, whose epochs stay), and join the started one in its order, object creation order
    // (ids rise with it) then component order.
    auto place = [](const Component* c) {
        const auto& comps = c->object_->components_;
        std::size_t k = 0;
        while (k < comps.size() && comps[k].get() != c) ++k;
        return std::pair<std::uint64_t, std::size_t>(c->object_->id_, k);
    };
    auto started = [](const Component* c) { return c->started_; };
    std::erase_if(unstarted_, started);
    std::erase_if(startable_, started);
    for (Component* c : started_now) {
        if (c->no_update_) continue;
        const auto at = place(c);
        auto it = std::upper_bound(
            started_.begin(), started_.end(), at,
            [&](const std::pair<std::uint64_t, std::size_t>& v, const Component* x) { return v < place(x); });
        started_.insert(it, c);
    }
    const bool startable_current = startable_lists_epoch_ == lists_epoch_;
    lists_epoch_ = structure_epoch_;
    if (startable_current) startable_lists_epoch_ = lists_epoch_;
}

void World::rebuild_component_lists(std::size_t object_count) {
    unstarted_.clear();
    started_.clear();
    lists_object_count_ = std::min(object_count, order_.size());
    for (std::size_t i = 0; i < object_count && i < order_.size(); ++i) {
        for (auto& c : order_[i]->components_) {
            if (!c->started_) {
                unstarted_.push_back(c.get());
            } else if (!c->no_update_) {
                started_.push_back(c.get());
            }
        }
    }
    lists_epoch_ = structure_epoch_;
}

// ---- sensors ----

void World::register_collider(Collider& c) {
    colliders_.push_back(&c);
    ++collider_epoch_;
}

void World::unregister_collider(Collider& c) {
    std::erase(colliders_, &c);
    ++collider_epoch_;
    std::erase_if(overlapping_, [&c](const auto& p) { return p.first == &c || p.second == &c; });
}

namespace {

void tell(Collider& self, Collider& other, bool enter) {
    // A handler may add components (they keep their places, and come after these): the ones there
    // now are told, by index, as the list may grow meanwhile.
    const auto& comps = self.object().components();
    const std::size_t count = comps.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = comps[i].get();
        if (!c->active_and_enabled()) continue;
        if (enter) {
            c->on_trigger_enter(other);
        } else {
            c->on_trigger_exit(other);
        }
    }
}

}  // namespace

void World::run_sensors() {
    const std::vector<std::pair<Collider*, Collider*>>& now =
        sensor_pass_->run(colliders_, collider_epoch_, hierarchy_epoch_);
    // Most frames nothing comes or goes.
    if (now == overlapping_) return;
    // Sorted copies answer "was this pair there" without a scan per pair; the events keep list order.
    using Pair = std::pair<Collider*, Collider*>;
    std::vector<Pair>& now_sorted = sensor_scratch_[0];
    std::vector<Pair>& before_sorted = sensor_scratch_[1];
    std::vector<Pair>& exits = sensor_scratch_[2];
    std::vector<Pair>& enters = sensor_scratch_[3];
    now_sorted.assign(now.begin(), now.end());
    before_sorted.assign(overlapping_.begin(), overlapping_.end());
    exits.clear();
    enters.clear();
    std::sort(now_sorted.begin(), now_sorted.end());
    std::sort(before_sorted.begin(), before_sorted.end());
    auto contains = [](const std::vector<Pair>& sorted, const Pair& p) {
        return std::binary_search(sorted.begin(), sorted.end(), p);
    };
    for (const auto& p : overlapping_) {
        if (!contains(now_sorted, p)) exits.push_back(p);
    }
    for (const auto& p : now) {
        if (!contains(before_sorted, p)) enters.push_back(p);
    }
    overlapping_ = now;
    // A handler may destroy or hide colliders; a pair whose collider left the registry is skipped.
    // While no collider left, every one is still there.
    const std::uint64_t list_before = collider_epoch_;
    auto alive = [this, list_before](Collider* c) {
        return collider_epoch_ == list_before ||
               std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end();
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
