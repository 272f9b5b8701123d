// The 2D physics layer the coins are made of: bodies that fall, take a push, follow or lead their
// objects, report their contacts once, and go with their objects or their world in either order.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/world.h"
#include "physics/body_contact.h"
#include "physics/physics_stepper.h"
#include "physics/physics_world.h"
#include "physics/rigid_body_2d.h"
#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

// Counts the contact reports sent to the object it is added to. The tests add it beside a body and
// register it nowhere else, so a count above zero also shows that the physics layer finds
// listeners on the body's own object.
class ContactCounter : public ComponentOf<ContactCounter>, public BodyContactListener {
public:
    void on_body_contact(RigidBody2D& /*self*/, RigidBody2D& other) override {
        ++contacts;
        last = &other;
    }
    int contacts = 0;
    RigidBody2D* last = nullptr;
};

// A world with physics running and its clock already started. The world is declared before the
// platform because the platform is built from it, and members are destroyed in reverse order, so
// the platform goes first. The stepper pointer owns nothing and dangles once the PHYSICS object is
// destroyed.
struct Stage {
    explicit Stage(Vec2 gravity = {0, -10}) : platform(world) {
        PhysicsWorldDef def = default_physics_world_def();
        // Gravity goes into the definition before the stepper is added, since the stepper receives
        // the definition as it is made.
        def.gravity = gravity;
        stepper = &world.create("PHYSICS").add<PhysicsStepper>(def);
        // The world's first frame starts its clock and lasts no time.
        platform.run_frames(1);
    }
    // Places the object before the body is added, so the body starts at the given position. The
    // tests change mass, shape or filter on the returned reference before they run the next frame.
    RigidBody2D& body(const char* name, Vec3 at, BodyType2D type = BodyType2D::Dynamic) {
        GameObject& o = world.create(name);
        o.transform().set_local_position(at);
        auto& b = o.add<RigidBody2D>();
        b.type = type;
        b.radius = 0.25f;
        return b;
    }
    // Looks the service up on each call and dereferences it unchecked, so it may be used only
    // while the PHYSICS object exists.
    PhysicsWorld& physics() { return *world.service<PhysicsWorld>(); }

    World world;
    HeadlessPlatform platform;
    PhysicsStepper* stepper = nullptr;
};

TEST(PhysicsBodies, ABodyFallsUnderGravityOneFixedStepAFrameAndMovesItsObject) {
    Stage stage;
    RigidBody2D& b = stage.body("ball", {1, 2, -3});
    stage.platform.run_frames(60);
    EXPECT_EQ(stage.physics().steps(), 60);
    // The drop is 10 / 3600 * 1830 = 5.083, which puts the ball near -3.083. The exact parabola
    // would give a drop of 5.0, so the tolerance of 0.001 tells the two integrations apart.
    const Vec3 at = b.object().transform().position();
    // Semi-implicit Euler over n steps of h: y = -g h^2 n (n + 1) / 2.
    EXPECT_NEAR(at.y, 2 - 10.0f / 3600 * 60 * 61 / 2, 1e-3f);
    EXPECT_FLOAT_EQ(at.x, 1);
    EXPECT_FLOAT_EQ(at.z, -3) << "depth is the scene's, not the physics'";
    EXPECT_NEAR(b.velocity().y, -10, 1e-3f);
}

TEST(PhysicsBodies, AForceActsForOneStepAndAnImpulseAtOnceBothByTheBodysMass) {
    Stage stage({0, 0});
    RigidBody2D& light = stage.body("light", {0, 0, 0});
    light.mass = 0.5f;
    RigidBody2D& heavy = stage.body("heavy", {5, 0, 0});
    heavy.mass = 2;
    light.add_force({0, 10});
    heavy.add_force({0, 10});
    stage.platform.run_frames(1);
    // A force of 10 for 1/60 s gives 0.333 to the mass of 0.5 and 0.083 to the mass of 2.
    EXPECT_NEAR(light.velocity().y, 10.0f / 60 / 0.5f, 1e-4f);
    EXPECT_NEAR(heavy.velocity().y, 10.0f / 60 / 2, 1e-4f);
    stage.platform.run_frames(5);
    EXPECT_NEAR(light.velocity().y, 10.0f / 60 / 0.5f, 1e-4f) << "the force is gone after its step";
    // No frame runs between the impulse and the check, so the velocity must change inside the
    // call: 4 / 2 = 2.
    heavy.add_impulse({4, 0});
    EXPECT_NEAR(heavy.velocity().x, 2, 1e-4f);
}

TEST(PhysicsBodies, ACopyStartsWhereItWasPlacedAfterTheTemplateWasCopied) {
    Stage stage({0, 0});
    GameObject& t = stage.world.create_template("coin");
    t.add<RigidBody2D>().radius = 0.1f;
    GameObject& copy = stage.world.instantiate(t);
    // The pose and velocity are set after the copy is made and before its first frame, so the body
    // must start from them and not from the template's pose. One step at speed 1 then adds 1/60 to
    // x.
    copy.transform().set_local_position({3, 4, 0});
    copy.transform().set_local_euler({0, 0, 30});
    copy.get<RigidBody2D>()->set_velocity({1, 0});
    stage.platform.run_frames(1);
    EXPECT_NEAR(copy.transform().position().x, 3 + 1.0f / 60, 1e-5f);
    EXPECT_NEAR(copy.transform().position().y, 4, 1e-5f);
    EXPECT_NEAR(copy.transform().local_euler().z, 30, 1e-3f);
    EXPECT_FALSE(t.get<RigidBody2D>()->has_body()) << "a template is never simulated";
    EXPECT_EQ(stage.physics().live_bodies(), 1u);
}

TEST(PhysicsBodies, ASpinningBodyTurnsItsObjectInsideATurnedParent) {
    Stage stage({0, 0});
    GameObject& parent = stage.world.create("frame");
    parent.transform().set_local_euler({0, 0, 90});
    RigidBody2D& b = stage.body("spinner", {0, 0, 0});
    b.object().set_parent(&parent);
    // Set after the parent, so that the position is read in the parent's turned frame.
    b.object().transform().set_local_position({1, 0, 0});  // world (0, 1)
    b.angular_velocity = 60;                               // degrees a second
    stage.platform.run_frames(60);
    const Vec3 at = b.object().transform().position();
    EXPECT_NEAR(at.x, 0, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
    // World turn 90 + 60; local turn 60.
    EXPECT_NEAR(b.object().transform().local_euler().z, 60, 0.05f);
}

TEST(PhysicsBodies, AKinematicSensorFollowsItsObjectAndReportsEachNewContactOnce) {
    Stage stage({0, 0});
    RigidBody2D& gate = stage.body("gate", {0, 0, 0}, BodyType2D::Kinematic);
    gate.shape = Shape2D::Box;
    gate.size = {1, 1};
    gate.is_sensor = true;
    auto& counter = gate.object().add<ContactCounter>();
    RigidBody2D& ball = stage.body("ball", {5, 0, 0});
    stage.platform.run_frames(2);
    EXPECT_EQ(counter.contacts, 0);
    // Moving the transform is enough to carry the kinematic gate along. Its 1 by 1 box now covers
    // the ball at x = 5, where before it was far out of reach.
    gate.object().transform().set_local_position({5, 0, 0});
    stage.platform.run_frames(3);
    EXPECT_EQ(counter.contacts, 1) << "once, not once a frame while they overlap";
    EXPECT_EQ(counter.last, &ball);
    EXPECT_NEAR(ball.object().transform().position().x, 5, 1e-6f) << "a sensor pushes nothing";
    // The gate leaves for two frames so that the overlap ends. Coming back then counts as a new
    // contact and takes the count from 1 to 2.
    gate.object().transform().set_local_position({0, 0, 0});
    stage.platform.run_frames(2);
    gate.object().transform().set_local_position({5, 0, 0});
    stage.platform.run_frames(2);
    EXPECT_EQ(counter.contacts, 2);
}

TEST(PhysicsBodies, GroupsThatDoNotAcceptEachOtherNeverTouch) {
    Stage stage({0, 0});
    RigidBody2D& gate = stage.body("gate", {0, 0, 0}, BodyType2D::Static);
    gate.is_sensor = true;
    // The gate accepts only category 0x2 and the other body is 0x8; 0x8 & 0x2 is 0. Both sit at
    // the origin, so distance cannot explain a count of zero.
    gate.category = 0x4;
    gate.mask = 0x2;
    auto& counter = gate.object().add<ContactCounter>();
    RigidBody2D& other = stage.body("other", {0, 0, 0});
    other.category = 0x8;
    stage.platform.run_frames(3);
    EXPECT_EQ(counter.contacts, 0);
}

TEST(PhysicsBodies, ABodyGoesWithItsObjectAndAWorldThatGoesFirstLetsItsBodiesGo) {
    {
        Stage stage;
        RigidBody2D& a = stage.body("a", {0, 0, 0});
        stage.body("b", {1, 0, 0});
        stage.platform.run_frames(2);
        EXPECT_EQ(stage.physics().live_bodies(), 2u);
        stage.world.destroy(a.object());
        // The list shrinks as soon as the object is destroyed, with no frame run in between.
        EXPECT_EQ(stage.physics().bodies().size(), 1u);
        stage.platform.run_frames(2);
        EXPECT_EQ(stage.physics().live_bodies(), 1u);
    }
    {
        Stage stage;
        RigidBody2D& a = stage.body("a", {0, 0, 0});
        stage.platform.run_frames(2);
        // Destroying the stepper's object takes the physics world away while a body still refers
        // to it. The body must drop its hold at once, because it is used again and destroyed
        // below.
        stage.world.destroy(stage.stepper->object());
        EXPECT_EQ(stage.world.service<PhysicsWorld>(), nullptr);
        EXPECT_FALSE(a.has_body());
        a.add_force({0, 1});  // no world: kept, harmlessly
        stage.platform.run_frames(2);
        stage.world.destroy(a.object());
    }
}

TEST(PhysicsBodies, AStoppedOrHiddenBodyIsNotSimulated) {
    Stage stage;
    RigidBody2D& a = stage.body("a", {0, 0, 0});
    RigidBody2D& b = stage.body("b", {2, 0, 0});
    stage.platform.run_frames(1);
    a.stop();
    b.object().set_active(false);
    // Both bodies have already fallen for one frame, so these heights are not the starting ones.
    // They are compared exactly below, since nothing may write to either transform.
    const float ay = a.object().transform().position().y, by = b.object().transform().position().y;
    stage.platform.run_frames(10);
    EXPECT_EQ(a.object().transform().position().y, ay);
    EXPECT_EQ(b.object().transform().position().y, by);
    EXPECT_EQ(stage.physics().live_bodies(), 0u);
    b.object().set_active(true);
    stage.platform.run_frames(2);
    EXPECT_LT(b.object().transform().position().y, by);
}

TEST(PhysicsBodies, ALongFrameCatchesUpAFewStepsAndNoMore) {
    Stage stage;
    stage.body("a", {0, 0, 0});
    // Steps the world directly to choose the frame length. 1/30 s holds two fixed steps of 1/60 s.
    stage.world.step(1.0 / 30);
    EXPECT_EQ(stage.physics().steps(), 2);
    // 1/3 s would need 20 steps, but only 4 run. The other 16 are not owed to later frames, so the
    // next 1/60 s runs a single step.
    stage.world.step(1.0 / 3);
    EXPECT_EQ(stage.physics().steps(), 2 + 4);
    stage.world.step(1.0 / 60);
    EXPECT_EQ(stage.physics().steps(), 2 + 4 + 1) << "what a long frame could not catch up is let go";
}

}  // namespace
}  // namespace zel
