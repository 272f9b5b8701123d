/*
 * Keeps a Box2D world in line with the registered RigidBody2D components. advance() turns frame
 * time into calls of step(), which carries poses into Box2D, steps it, carries poses back and then
 * calls the listeners. Contacts are only queued while Box2D runs, because listeners may make or
 * destroy bodies. bodies_ fixes the order of work and b2_->registered holds the same members for
 * quick lookup, so add() and remove() must change both together.
 */
#include "physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "engine/game_object.h"
#include "physics/body_contact.h"
#include "physics/rigid_body_2d.h"

namespace zel {

PhysicsWorldDef default_physics_world_def() {
    return PhysicsWorldDef{};
}

// It is its own contact listener, so BeginContact runs inside world.Step, while Box2D has its
// world locked against making or destroying bodies. That is why it only queues the pair for
// deliver_contacts().
struct PhysicsWorld::Box2D : b2ContactListener {
    explicit Box2D(Vec2 g) : world({g.x, g.y}) { world.SetContactListener(this); }

    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<RigidBody2D*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<RigidBody2D*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (a && b) begun.emplace_back(a, b);
    }

    b2World world;
    std::vector<std::pair<RigidBody2D*, RigidBody2D*>> begun;  // contacts that began in the current step
    // Lets step() and deliver_contacts() test a pointer from an older list without following it,
    // since the component behind it may be gone by then.
    std::unordered_set<const RigidBody2D*> registered;
};

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def)
    : def_(def), b2_(std::make_unique<Box2D>(def.gravity)) {
    // The negated test catches NaN as well as zero and negative steps. A step that is not positive
    // would never use up pending_time_.
    if (!(def_.fixed_step > 0)) def_.fixed_step = 1.0 / 60;
    def_.max_steps_per_frame = std::max(1, def_.max_steps_per_frame);
}

// Clears the back pointers so that a component outliving this world does not call remove() on it.
// The Box2D bodies themselves are freed with b2_.
PhysicsWorld::~PhysicsWorld() {
    for (RigidBody2D* b : bodies_) {
        b->live_.body = nullptr;
        b->live_.physics = nullptr;
    }
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = b2_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::set_gravity(Vec2 g) {
    // Setting the same gravity again must not wake resting bodies. A real change must, because
    // Box2D does not apply gravity to a sleeping body.
    if (gravity() == g) return;
    b2_->world.SetGravity({g.x, g.y});
    for (RigidBody2D* b : bodies_) {
        if (b->live_.body) b->live_.body->SetAwake(true);
    }
}

// Time that does not fill a step waits in pending_time_ for later frames. With the default step, a
// frame of 0.11 s runs four steps and leaves about 0.043 s; the fmod below drops the two whole
// steps in that and keeps about 0.01 s.
int PhysicsWorld::advance(double seconds) {
    if (seconds > 0) pending_time_ += seconds;
    // A frame of exactly one step must not miss it for a rounding error in the frame's length.
    constexpr double kSlack = 1e-9;
    int n = 0;
    while (pending_time_ + kSlack >= def_.fixed_step && n < def_.max_steps_per_frame) {
        step();
        pending_time_ -= def_.fixed_step;
        ++n;
    }
    if (pending_time_ + kSlack >= def_.fixed_step) pending_time_ = std::fmod(pending_time_, def_.fixed_step);
    return n;
}

void PhysicsWorld::step() {
    // Bodies may join or leave while this runs (a listener can make or destroy objects).
    const std::vector<RigidBody2D*> now = bodies_;
    for (RigidBody2D* b : now) {
        if (!b2_->registered.count(b)) continue;
        const bool want = b->wants_simulation();
        if (!b->live_.body) {
            if (want) make_body(*b);
            continue;
        }
        // A body whose object goes inactive is disabled rather than destroyed, so it still has its
        // velocity when it is enabled again.
        if (b->live_.body->IsEnabled() != want) b->live_.body->SetEnabled(want);
        if (want && b->type != BodyType2D::Dynamic) {
            Vec2 at;
            float angle = 0;
            b->read_pose(at, angle);
            // Only a changed pose is pushed in. Doing it every step would wake the body each time
            // and it could never rest. Exact comparison works because read_pose() returns the same
            // floats while the object stays put.
            if (!(at == b->live_.last_pose) || angle != b->live_.last_angle) {
                b->live_.body->SetTransform({at.x, at.y}, angle);
                // A moved body must look for contacts again even if it had come to rest.
                b->live_.body->SetAwake(true);
                b->live_.last_pose = at;
                b->live_.last_angle = angle;
            }
        }
    }
    // Without a dynamic body in motion a step can change nothing (resting and fixed bodies raise no
    // contacts among themselves), and it would still cost Box2D's timers and broad phase every frame.
    bool moving = false;
    for (RigidBody2D* b : now) {
        if (b->type == BodyType2D::Dynamic && b->live_.body && b->live_.body->IsEnabled() &&
            b->live_.body->IsAwake() && b2_->registered.count(b)) {
            moving = true;
            break;
        }
    }
    // A skipped step still counts in steps_, so the count follows game time whether or not Box2D
    // had work to do.
    if (!moving) {
        ++steps_;
        deliver_contacts();
        return;
    }
    b2_->world.Step(static_cast<float>(def_.fixed_step), def_.velocity_iterations, def_.position_iterations);
    ++steps_;
    // Bodies of one shower share a parent: its map is worked out once for a run of them.
    const GameObject* cached = nullptr;
    // Needed besides the pointer, since a null `cached` is also a valid entry: the one for bodies
    // without a parent.
    bool have = false;
    Affine parent_map, parent_inverse;
    for (RigidBody2D* b : now) {
        if (!b2_->registered.count(b) || !b->live_.body || b->type != BodyType2D::Dynamic) continue;
        if (!b->live_.body->IsEnabled() || !b->live_.body->IsAwake()) continue;
        const GameObject* parent = b->object().parent();
        if (!have || parent != cached) {
            parent_map = parent ? parent->transform().world_matrix() : Affine{};
            parent_inverse = parent ? parent_map.inverse() : Affine{};
            cached = parent;
            have = true;
        }
        b->write_pose(parent_map, parent_inverse);
    }
    deliver_contacts();
}

namespace {

// Asks active_and_enabled() just before each call, so a component switched off by an earlier
// listener is no longer told.
void tell(RigidBody2D& self, RigidBody2D& other) {
    // Copy the list: a listener may add components.
    std::vector<Component*> comps;
    for (const auto& c : self.object().components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->active_and_enabled()) continue;
        if (auto* l = dynamic_cast<BodyContactListener*>(c)) l->on_body_contact(self, other);
    }
}

}  // namespace

// Works on a queue moved into a local, because a listener that destroys a body reaches remove(),
// which erases from b2_->begun and would upset a loop over it. Both bodies are checked again
// between the two calls: if a's listener destroys or stops b, b's listeners hear nothing. The
// registered lookup comes first in usable() because the other tests follow the pointer.
void PhysicsWorld::deliver_contacts() {
    auto events = std::move(b2_->begun);
    b2_->begun.clear();
    auto usable = [this](RigidBody2D* b) {
        return b2_->registered.count(b) && !b->object().pending_destroy() && b->simulated();
    };
    for (auto [a, b] : events) {
        if (!usable(a) || !usable(b)) continue;
        tell(*a, *b);
        if (!usable(a) || !usable(b)) continue;
        tell(*b, *a);
    }
}

void PhysicsWorld::add(RigidBody2D& body) {
    // Joining twice does nothing. The Box2D body comes later, from step() or from
    // RigidBody2D::ensure_body().
    if (!b2_->registered.insert(&body).second) return;
    bodies_.push_back(&body);
    body.live_.physics = this;
}

// Also purges queued contacts naming this body, so no dead pointer waits there. std::erase keeps
// the order of the remaining bodies, on which state_hash() depends.
void PhysicsWorld::remove(RigidBody2D& body) {
    if (!b2_->registered.erase(&body)) return;
    drop_body(body);
    std::erase(bodies_, &body);
    body.live_.physics = nullptr;
    std::erase_if(b2_->begun, [&body](const auto& p) { return p.first == &body || p.second == &body; });
}

// Must not run during world.Step. Shape, mass, damping and filter are read only here, so changing
// those fields later does not reach a body that already exists.
void PhysicsWorld::make_body(RigidBody2D& rb) {
    if (rb.live_.body) return;
    Vec2 at;
    float angle = 0;
    rb.read_pose(at, angle);

    b2BodyDef def;
    def.type = rb.type == BodyType2D::Dynamic     ? b2_dynamicBody
               : rb.type == BodyType2D::Kinematic ? b2_kinematicBody
                                                  : b2_staticBody;
    def.position.Set(at.x, at.y);
    def.angle = angle;
    def.linearDamping = std::max(0.0f, rb.linear_damping);
    def.angularDamping = std::max(0.0f, rb.angular_damping);
    def.gravityScale = rb.gravity_scale;
    def.fixedRotation = rb.fixed_rotation;
    def.angularVelocity = rb.angular_velocity * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    b2Body* body = b2_->world.CreateBody(&def);

    // The shape, scaled by the object's scale as it is now.
    const Vec3 s = rb.object().transform().lossy_scale();
    // A mirrored object has a negative scale, but a radius or half extent must be positive.
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    Shape2D shape = rb.shape;
    float radius = rb.radius;
    Vec2 size = rb.size, offset = rb.offset;
    if (const Collider2D* col = rb.object().get<Collider2D>()) {
        shape = col->shape;
        radius = col->radius;
        size = col->size;
        offset = col->offset;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fix;
    float area = 0;
    const b2Vec2 centre{offset.x * sx, offset.y * sy};
    if (shape == Shape2D::Circle) {
        // A circle cannot stretch unevenly, so the larger scale wins: radius 0.5 at scale (2, 3)
        // gives 1.5. The minimum keeps the area above zero for the division below.
        circle.m_radius = std::max(0.005f, std::fabs(radius) * std::max(sx, sy));
        circle.m_p = centre;
        fix.shape = &circle;
        area = kPi * circle.m_radius * circle.m_radius;
    } else {
        const float hx = std::max(0.005f, std::fabs(size.x) * sx / 2),
                    hy = std::max(0.005f, std::fabs(size.y) * sy / 2);
        box.SetAsBox(hx, hy, centre, 0);
        fix.shape = &box;
        area = 4 * hx * hy;
    }
    // Box2D derives mass from density times area, so this gives back rb.mass: a 1 by 0.5 box of
    // mass 1 has area 0.5 and density 2.
    fix.density = rb.type == BodyType2D::Dynamic && rb.mass > 0 ? rb.mass / area : 0;
    fix.isSensor = rb.is_sensor;
    fix.friction = 0.3f;
    fix.restitution = 0;
    fix.filter.categoryBits = rb.category;
    fix.filter.maskBits = rb.mask;
    body->CreateFixture(&fix);

    // From here to last_angle the baseline is set for later comparisons: write_pose() leaves the
    // rotation alone until the angle differs from written_angle, and step() moves a following body
    // only when its object leaves last_pose or last_angle.
    rb.live_.body = body;
    rb.live_.base_rotation = rb.object().transform().rotation();
    rb.live_.base_angle = angle;
    rb.live_.written_angle = angle;
    rb.live_.last_pose = at;
    rb.live_.last_angle = angle;
    // Velocity goes first because setting it replaces what is there, while an impulse adds to it.
    // For mass 2, velocity (1, 0) and impulse (4, 0) give (3, 0); the other way round the impulse
    // would be lost.
    if (rb.live_.has_pending_velocity)
        body->SetLinearVelocity({rb.live_.pending_velocity.x, rb.live_.pending_velocity.y});
    if (!(rb.live_.pending_impulse == Vec2{})) {
        body->ApplyLinearImpulseToCenter({rb.live_.pending_impulse.x, rb.live_.pending_impulse.y}, true);
    }
    if (!(rb.live_.pending_force == Vec2{}))
        body->ApplyForceToCenter({rb.live_.pending_force.x, rb.live_.pending_force.y}, true);
    // Cleared so that a body made again for this component does not get the same pushes twice.
    rb.live_.pending_force = rb.live_.pending_impulse = rb.live_.pending_velocity = {};
    rb.live_.has_pending_velocity = false;
}

void PhysicsWorld::drop_body(RigidBody2D& rb) {
    if (!rb.live_.body) return;
    b2_->world.DestroyBody(rb.live_.body);
    // DestroyBody frees the body, and the null pointer is what simulated(), has_body() and
    // make_body() go by.
    rb.live_.body = nullptr;
}

std::size_t PhysicsWorld::live_bodies(std::string_view tag) const {
    std::size_t n = 0;
    for (const RigidBody2D* b : bodies_) {
        if (!b->simulated() || b->object().pending_destroy()) continue;
        if (!tag.empty() && b->object().tag != tag) continue;
        ++n;
    }
    return n;
}

// Mixes the exact bits of each float, so even a last-digit difference or 0 against -0 changes the
// result. The order of bodies_ matters too: the same bodies joined in another order hash
// differently.
std::uint64_t PhysicsWorld::state_hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (const RigidBody2D* b : bodies_) {
        // This check also guarantees that the body pointer used below is not null.
        if (!b->simulated()) continue;
        const b2Body* body = b->live_.body;
        mix(body->GetPosition().x);
        mix(body->GetPosition().y);
        mix(body->GetAngle());
        mix(body->GetLinearVelocity().x);
        mix(body->GetLinearVelocity().y);
    }
    return h;
}

}  // namespace zel
