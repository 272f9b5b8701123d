// The world: every scene object, the frame clock, the sequence runner, input and the trigger sensors.
//
// One frame (step), in this order, always:
//   0. before    the app's hook before the frame (set_frame_hooks)
//   1. input     the clock advances and the input queued since the last frame is latched
//                then the app's in-frame work (set_frame_work: the network hands over an answer)
//   2. start     start() of each active component that has not started yet (creation order)
//   3. update    update() of each active, enabled component (object creation order, then component order)
//   4. resume    due sequences, then due invocations (sequence_runner.h)
//   5. sensors   trigger exits, then enters, for the colliders as they now stand
//   6. end       end-of-frame sequences; then destroys (on_destroy, their sequences end); then a queued
//                scene load (every object not kept across loads is destroyed, the new scene is built)
//   7. after     the app's hook after the frame, also when the frame ends by an exception
//   8. draw      left to the platform, which reads the scene (build_draw_list) and changes nothing
// Components added during a frame start in the next one. A scene built by a load (or a template copied
// by instantiate) gets awake() on all its components once it is complete.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/sequence_runner.h"

namespace zel {

class Collider;
class Collider2D;
class SensorPass;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    SequenceRunner& sequences() { return runner_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    // The world's own random stream, which every draw of its behaviours comes from: a seed replays the
    // same game, and two worlds never share a stream. Starts at Random::kDefaultSeed.
    Random& random() { return random_; }
    const Random& random() const { return random_; }

    // Screen size in pixels, kept up to date by the platform.
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 s) { screen_size_ = s; }
    // Native size in world units of a sprite (used when a renderer's size is zero); the platform that
    // knows the pictures installs it. Without one every sprite is 1 x 1.
    using SpriteMetrics = std::function<Vec2(const SpriteRef&)>;
    void set_sprite_metrics(SpriteMetrics m) { sprite_metrics_ = std::move(m); }
    Vec2 sprite_size(const SpriteRef& s) const { return sprite_metrics_ ? sprite_metrics_(s) : Vec2{1, 1}; }

    // Services the game reaches from its behaviours (the player's store, the settings, the platform's
    // vibration and so on), registered by the app by type; the world does not own them.
    template <class T>
    void set_service(T* s) {
        services_[std::type_index(typeid(T))] = s;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects. A new object is a root unless a parent is given.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A template lives outside the scene: never updated, drawn or found, only copied by instantiate.
    // Templates survive scene loads.
    GameObject& create_template(std::string name);
    GameObject* find_template(std::string_view name) const;
    // Copies an object (or a template) with its children and components; the copy is named
    // original name + "(Clone)", is active, and belongs to the scene.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks an object and its descendants; they go at the end of the frame (at once outside a frame).
    void destroy(GameObject& obj);
    // A root object that outlives scene loads.
    void keep_across_loads(GameObject& obj);

    // The first active object with this name, in creation order; a name holding "/" is a path whose
    // first step is any active object and whose later steps are children ("RULETA/EJE (1)/MARCADOR").
    GameObject* find(std::string_view name_or_path) const;
    // Objects destroyed during this frame are still found until it ends.
    // The same, active or not.
    GameObject* find_any(std::string_view name_or_path) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    GameObject* by_id(std::uint64_t id) const;
    // Scene objects in creation order (templates excluded).
    const std::vector<GameObject*>& objects() const { return order_; }

    // Scenes.
    using SceneBuilder = std::function<void(World&)>;
    void register_scene(std::string name, SceneBuilder build);
    bool has_scene(std::string_view name) const;
    // Queues a scene load for the end of the frame (done at once outside a frame). False when unknown.
    bool load_scene(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    // True from a load_scene call until that load is done at the end of the frame.
    bool scene_load_pending() const { return scene_pending_; }

    // Runs one frame that lasted `dt` seconds of real (or virtual) time.
    void step(double dt);
    bool in_frame() const { return in_frame_; }
    // Work around every frame that belongs to the app, whichever platform steps the world: the session
    // groups the frame's store changes and commits them once the frame is over. Replaces earlier hooks.
    void set_frame_hooks(std::function<void()> before, std::function<void()> after);
    // Work of the app's done inside every frame, after the input phase: what it changes (a scene load, an
    // object destroyed) waits for the frame's end like any behaviour's change. Replaces earlier work.
    void set_frame_work(std::function<void()> work) { frame_work_ = std::move(work); }

    // Trigger sensors and ray casts.
    void register_collider(Collider& c);
    void unregister_collider(Collider& c);
    // The 2D collider under a world point nearest to the camera (smallest z; the most recently created
    // on a tie), or nullptr.
    Collider2D* raycast_2d(Vec2 world_point) const;
    // The same at a screen point, through `camera` or, when none is given, the camera named
    // "Main Camera" (else the deepest camera whose viewport holds the point).
    Collider2D* raycast_screen(Vec2 screen_point, const Camera* camera = nullptr) const;
    // The name of the touch target under the pointer (touches are dispatched by name); empty for none.
    std::string touched_name() const;
    const Camera* main_camera() const;
    std::vector<const Camera*> cameras() const;  // active ones, by rising depth

private:
    friend class GameObject;
    friend class Transform;
    // Caches of active_in_hierarchy and of world matrices are good while these epochs stand still.
    void touch_hierarchy() { ++hierarchy_epoch_; }
    void touch_parenting() {
        ++parent_epoch_;
        ++hierarchy_epoch_;
        ++transform_epoch_;
    }
    void destroy_now(GameObject& obj);
    void apply_pending();
    void apply_scene_load();
    void run_sensors();
    void awake_pending();
    GameObject* clone_tree(const GameObject& src, GameObject* parent, CloneMap& map);
    GameObject* find_impl(std::string_view name_or_path, bool include_inactive) const;

    FrameClock clock_;
    SequenceRunner runner_;
    Input input_;
    Random random_;
    Vec2 screen_size_{720, 1280};
    SpriteMetrics sprite_metrics_;
    std::unordered_map<std::type_index, void*> services_;
    std::function<void()> before_frame_, after_frame_, frame_work_;

    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;      // scene objects in creation order
    std::vector<GameObject*> templates_;  // template roots and their children
    std::vector<GameObject*> destroy_queue_;
    std::vector<Component*> awake_queue_;
    std::vector<Component*> start_scratch_, update_scratch_;
    // Components of scene objects in creation order, split by whether they started (a started one whose
    // update() is the base's, which does nothing, is left out); good while
    // lists_epoch_ == structure_epoch_ (bumped when objects or components come or go, or one starts).
    void rebuild_component_lists(std::size_t object_count);
    // After a start phase in which nothing but starts happened: the lists as rebuilding would make them.
    void move_started(const std::vector<Component*>& started_now);
    std::vector<Component*> unstarted_, started_, started_scratch_;
    std::size_t lists_object_count_ = 0;  // the objects (from the first) the lists were made for
    // The unstarted ones whose object was active, good while both lists_epoch_ and hierarchy_epoch_ are.
    std::vector<Component*> startable_;
    std::uint64_t startable_lists_epoch_ = 0, startable_hierarchy_epoch_ = 0;
    std::uint64_t structure_epoch_ = 1, lists_epoch_ = 0;
    int building_ = 0;  // > 0 while a scene or a copy is being built
    std::uint64_t next_id_ = 1;
    bool in_frame_ = false;
    std::uint64_t hierarchy_epoch_ = 1;  // active flags or parents changed
    std::uint64_t parent_epoch_ = 1;     // parents changed (an object went, or was re-parented)
    std::uint64_t transform_epoch_ = 1;  // any local position, rotation or scale, or any parent, changed

    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string scene_name_;
    std::string pending_scene_;
    bool scene_pending_ = false;

    std::vector<Collider*> colliders_;
    std::uint64_t collider_epoch_ = 0;  // bumped when a collider joins or leaves colliders_
    std::unique_ptr<SensorPass> sensor_pass_;
    std::vector<std::pair<Collider*, Collider*>> overlapping_;
    // Kept between frames so a frame with sensor events makes no new lists: the pairs now and before
    // (sorted), the exits and the enters.
    std::vector<std::pair<Collider*, Collider*>> sensor_scratch_[4];
};

}  // namespace zel
