// Frame phases, waits, repeating invocations and the end of sequences with their owners.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

using testing::kStep;
using testing::Probe;
using testing::run_frames;

// Drives a World by hand, one kStep at a time, and reads what happened from locals that coroutines
// and callbacks capture by reference. SetUp runs frame 0 first, so a sequence started right after
// it begins at clock time 0, and later frame numbers equal the steps taken since. Probe owns the
// sequences and invocations and offers hooks into start and update; tests that need a clock of
// their own, or want to see frame 0 itself, build a separate World. Coroutine lambdas stay in
// named locals because their captures live in the closure, not in the coroutine frame, so the
// closure must outlast the last resume.
struct TimingTest : ::testing::Test {
    World world;
    // Initialised from world, so it has to be declared after it: members are built in declaration
    // order.
    Probe& probe = world.create("probe").add<Probe>();
    std::vector<std::int64_t> frames;             // frame numbers at which something happened
    void SetUp() override { world.step(kStep); }  // frame 0: the clock starts
    void mark() { frames.push_back(world.clock().frame_count()); }
};

TEST_F(TimingTest, StartedSequenceRunsAtOnceToItsFirstWait) {
    std::vector<int> steps;
    auto seq = [&]() -> Sequence {
        steps.push_back(1);
        co_await next_frame();
        steps.push_back(2);
    };
    probe.start_sequence(seq());
    // No step has run since start_sequence, so the 1 can only come from the body running inside
    // that call, up to its first co_await.
    EXPECT_EQ(steps, std::vector<int>{1});
    world.step(kStep);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(TimingTest, WaitsResumeOnTheFirstFrameThatReachedTheirLengthAndNeverTheSameFrame) {
    struct Case {
        double seconds;
        // The length in frames rounded up, and at least 1: 0.02 s is 1.2 frames and so takes 2,
        // while 1.2 s is exactly 72 and must not slip to 73 through rounding in the summed clock.
        std::int64_t frames_later;
    };
    // 1/60 s frames: a wait shorter than a frame (or zero) resumes next frame.
    for (Case c : {Case{0.0, 1}, Case{0.001, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{0.5, 30},
                   Case{1.0, 60}, Case{1.2, 72}}) {
        World w;
        w.step(kStep);
        Probe& p = w.create("p").add<Probe>();
        // If the wait never ends, resumed stays at -1 and the difference is negative, which
        // matches no row.
        std::int64_t begun = w.clock().frame_count(), resumed = -1;
        auto seq = [&]() -> Sequence {
            co_await wait(c.seconds);
            resumed = w.clock().frame_count();
        };
        p.start_sequence(seq());
        // Must exceed the longest row, 72 frames.
        run_frames(w, 100);
        EXPECT_EQ(resumed - begun, c.frames_later) << "wait " << c.seconds;
    }
}

TEST_F(TimingTest, TimeScaleStretchesScaledWaitsButNotRealtimeOnes) {
    // Set before either sequence starts, so both waits run wholly at half speed. A frame then adds
    // 1/120 s of scaled time: 0.5 s takes 60 frames scaled and 30 in real time.
    world.clock().set_time_scale(0.5f);
    std::int64_t scaled = -1, real = -1;
    auto a = [&]() -> Sequence {
        co_await wait(0.5);
        scaled = world.clock().frame_count();
    };
    auto b = [&]() -> Sequence {
        co_await wait_realtime(0.5);
        real = world.clock().frame_count();
    };
    probe.start_sequence(a());
    probe.start_sequence(b());
    // Both sequences run side by side on one owner; 100 frames cover the slower one.
    run_frames(world, 100);
    EXPECT_EQ(scaled, 60);
    EXPECT_EQ(real, 30);
}

TEST_F(TimingTest, EndOfFrameResumesAfterSensorsInTheSameFrameAndWaitUntilPolls) {
    std::vector<std::string> log;
    bool flag = false;
    // Marks the update phase in the log, so the position of the other entries shows which phase
    // resumed them.
    probe.on_update = [&](Probe&) { log.push_back("update"); };
    auto eof = [&]() -> Sequence {
        co_await end_of_frame();
        log.push_back("eof");
        co_await end_of_frame();  // awaited inside the end phase: the next frame's
        log.push_back("eof2");
    };
    auto until = [&]() -> Sequence {
        co_await wait_until([&] { return flag; });
        log.push_back("until");
    };
    // The flag is still false, so this suspends and is polled in the frames that follow without
    // logging anything.
    probe.start_sequence(until());
    world.step(kStep);
    probe.on_start = nullptr;
    // Started between frames, so the first end_of_frame belongs to the very next step, whose
    // update is logged before it.
    probe.start_sequence(eof());
    world.step(kStep);
    // Two steps gave two updates. The second end_of_frame was awaited during the end phase and is
    // still pending, so "eof2" must be missing here.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "eof"}));
    flag = true;
    world.step(kStep);
    // The third step shows the order inside one frame: update, then the polled wait, then the end
    // of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "eof", "update", "until", "eof2"}));
}

TEST_F(TimingTest, WaitUntilAlreadyTrueGoesOnAtOnce) {
    bool after = false;
    auto seq = [&]() -> Sequence {
        co_await wait_until([] { return true; });
        after = true;
    };
    probe.start_sequence(seq());
    // Checked without a step: a condition that already holds does not suspend the sequence at all,
    // unlike wait(0), which costs a frame.
    EXPECT_TRUE(after);
}

TEST_F(TimingTest, WaitingForAnotherSequenceResumesWhenItEnds) {
    std::vector<std::string> log;
    auto inner = [&]() -> Sequence {
        co_await wait(0.5);
        log.push_back("inner done");
    };
    // Started first, at frame 0, so its 0.5 s end at frame 30. The handle is then awaited by a
    // sequence that does not own it.
    SequenceHandle h = probe.start_sequence(inner());
    auto outer = [&]() -> Sequence {
        co_await h;
        log.push_back("outer resumed at " + std::to_string(world.clock().frame_count()));
        co_await h;  // already over: no wait
        log.push_back("again");
    };
    probe.start_sequence(outer());
    run_frames(world, 40);
    // The waiter goes on in the same frame in which the inner one ends, frame 30 and not 31, and
    // the second co_await on the finished handle adds no frame either.
    EXPECT_EQ(log, (std::vector<std::string>{"inner done", "outer resumed at 30", "again"}));
    EXPECT_FALSE(h.running());
}

TEST_F(TimingTest, NestedSequencesRunInsideTheirParent) {
    std::vector<int> log;
    auto child = [&](int v) -> Sequence {
        log.push_back(v);
        co_await wait(0.1);
        log.push_back(v + 1);
    };
    auto parent = [&]() -> Sequence {
        // Awaiting a Sequence directly starts it as a child; the parent goes on only when the
        // child's body has ended, so the two children run one after the other.
        co_await child(10);
        co_await child(20);
        log.push_back(99);
    };
    probe.start_sequence(parent());
    // The child's first part already ran inside start_sequence, two levels deep, before any step.
    EXPECT_EQ(log, std::vector<int>{10});
    // Two waits of 0.1 s take about 6 frames each, so 20 frames leave room for both.
    run_frames(world, 20);
    EXPECT_EQ(log, (std::vector<int>{10, 11, 20, 21, 99}));
}

TEST_F(TimingTest, RepeatingInvocationFiresAtEveryDueMomentOnce) {
    struct Case {
        double first_delay, period;
        int frames;  // frames stepped after the one that made it
        int expected;
    };
    // Made at time 0: due at delay + k * period; 600 frames of 1/60 s reach time 10 exactly.
    for (Case c : {Case{0, 1, 600, 11}, Case{1, 1, 600, 10}, Case{0, 1, 599, 10}, Case{0.5, 1, 600, 10},
                   Case{0, 0.02, 60, 51}, Case{0, 0.001, 1, 17}}) {
        World w;
        w.step(kStep);
        Probe& p = w.create("p").add<Probe>();
        int fired = 0;
        p.invoke_repeating([&] { ++fired; }, c.first_delay, c.period);
        // Made outside a frame at time 0, a no-delay invocation fires in the next resume phase.
        run_frames(w, c.frames);
        EXPECT_EQ(fired, c.expected) << c.first_delay << " / " << c.period << " over " << c.frames;
    }
}

TEST_F(TimingTest, CancelledInvocationStopsAndCanCancelItselfWhileFiring) {
    int fired = 0;
    // Declared before the invocation because the callback captures it by reference. The callback
    // first fires in a later frame, when the handle has already been assigned.
    InvokeHandle h;
    h = probe.invoke_repeating(
        [&] {
            // Cancels from within its own callback, so the invocation has to survive being ended
            // while it is running. The third firing is due at 0.2 s.
            if (++fired == 3) h.cancel();
        },
        0, 0.1);
    // Two seconds would allow about 20 firings, so a count of 3 proves the cancel took hold.
    run_frames(world, 120);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(h.active());
    int once = 0;
    probe.invoke([&] { ++once; }, 0.25);
    // The single invocation is due after 15 frames; the other 45 show that it does not repeat.
    run_frames(world, 60);
    EXPECT_EQ(once, 1);
}

TEST_F(TimingTest, DestroyedOwnersSequenceNeverResumesAndItsInvocationsStop) {
    GameObject& other = world.create("other");
    Probe& p = other.add<Probe>();
    bool resumed = false;
    int ticks = 0;
    auto seq = [&]() -> Sequence {
        co_await wait(0.1);
        resumed = true;
    };
    SequenceHandle h = p.start_sequence(seq());
    // Due after 3 frames and the wait after 6, both later than the one frame in which the owner is
    // destroyed, so neither may happen even once.
    p.invoke_repeating([&] { ++ticks; }, 0.05, 0.05);
    // Destroyed during a frame: gone at its end, before the wait is due.
    probe.on_update = [&](Probe&) { world.destroy(other); };
    world.step(kStep);
    // The hook holds a reference to an object that no longer exists after that frame; left in
    // place, it would pass it to destroy again.
    probe.on_update = nullptr;
    run_frames(world, 30);
    EXPECT_FALSE(resumed);
    // The handle outlives the sequence and its owner and can still be asked.
    EXPECT_FALSE(h.running());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(world.find("other"), nullptr);
}

TEST_F(TimingTest, DeactivatingTheObjectEndsItsSequencesEvenFromInsideOne) {
    int steps = 0;
    auto seq = [&]() -> Sequence {
        // Reached inside start_sequence; the body runs on past set_active to its next co_await, so
        // the count is 1 and the second increment is never reached.
        ++steps;
        probe.object().set_active(false);  // stops this very sequence once it yields
        co_await next_frame();
        ++steps;
    };
    SequenceHandle h = probe.start_sequence(seq());
    run_frames(world, 5);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(h.running());
    // The object is still inactive here, so the handle returned is not running from the outset.
    EXPECT_FALSE(probe.start_sequence(seq()).running()) << "inactive objects do not start sequences";
}

TEST_F(TimingTest, SceneLoadEndsSequencesAtTheEndOfTheFrame) {
    world.register_scene("next", [](World& w) { w.create("fresh"); });
    std::vector<std::int64_t> ticks;
    auto seq = [&]() -> Sequence {
        for (;;) {
            ticks.push_back(world.clock().frame_count());
            co_await next_frame();
        }
    };
    probe.start_sequence(seq());
    std::int64_t load_frame = -1;
    // Asks for the scene in the update phase of frame 3, which comes before sequences resume in
    // that frame. This is what lets the sequence tick once more after the request.
    probe.on_update = [&](Probe& p) {
        if (load_frame < 0 && p.world().clock().frame_count() == 3) {
            load_frame = 3;
            p.world().load_scene("next");
        }
    };
    // Steps three frames beyond the load, so a sequence that survived it would have added ticks 4
    // to 6.
    run_frames(world, 6);
    // Still resumed in the frame of the load, never after it.
    EXPECT_EQ(ticks.back(), 3);
    EXPECT_EQ(world.find("probe"), nullptr);
    EXPECT_NE(world.find("fresh"), nullptr);
    EXPECT_EQ(world.sequences().sequence_count(), 0u);
}

TEST_F(TimingTest, StoppingASequenceWakesWhoeverWaitsForIt) {
    auto forever = [&]() -> Sequence {
        // Has no end of its own, so only stop() can release whoever waits for it.
        for (;;) co_await next_frame();
    };
    SequenceHandle h = probe.start_sequence(forever());
    bool woke = false;
    auto waiter = [&]() -> Sequence {
        co_await h;
        woke = true;
    };
    probe.start_sequence(waiter());
    run_frames(world, 3);
    EXPECT_FALSE(woke);
    h.stop();
    // No step lies between stop() and this check: the waiter is resumed inside the call itself.
    EXPECT_TRUE(woke);
}

TEST_F(TimingTest, ASequenceThatThrowsEndsWithADiagnostic) {
    std::vector<std::string> lines;
    // Each line is copied into a string, since a string_view need not stay valid after the sink
    // returns.
    auto old = set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    bool after = false;
    auto bad = [&]() -> Sequence {
        co_await next_frame();
        throw std::runtime_error("boom");
    };
    auto parent = [&]() -> Sequence {
        // The exception leaves the child in its second part, after a suspension, and has to end
        // the parent too instead of letting it go on.
        co_await bad();
        after = true;
    };
    SequenceHandle h = probe.start_sequence(parent());
    run_frames(world, 3);
    // Put back before the checks: a failing ASSERT leaves the test at once, and the sink would
    // then still refer to the dead local lines.
    set_log_sink(old);
    EXPECT_FALSE(after);
    EXPECT_FALSE(h.running());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

TEST(FrameOrder, StartBeforeUpdateAndComponentsAddedDuringAFrameStartInTheNext) {
    // Not stepped beforehand, so that the first of the two frames is frame 0 with a still waiting
    // to start.
    World w;
    std::vector<std::string> log;
    Probe& a = w.create("a").add<Probe>();
    a.on_start = [&](Probe&) { log.push_back("start a"); };
    a.on_update = [&](Probe& self) {
        log.push_back("update a " + std::to_string(self.world().clock().frame_count()));
        if (self.world().clock().frame_count() == 0) {
            // Added in the update of frame 0, so b neither starts nor updates in it. In frame 1
            // its start comes before a's update as well: starts are done for the frame before
            // updates begin.
            Probe& b = self.world().create("b").add<Probe>();
            b.on_start = [&](Probe&) { log.push_back("start b"); };
            b.on_update = [&](Probe&) { log.push_back("update b"); };
        }
    };
    run_frames(w, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "update a 0", "start b", "update a 1", "update b"}));
}

// Components waiting to start on hidden objects, or disabled ones, start the frame they are shown or
// enabled, however many still frames came before.
TEST(FrameOrder, AComponentStartsTheFrameItsObjectIsShownOrItIsEnabled) {
    World w;
    std::vector<std::string> log;
    GameObject& parent = w.create("parent");
    GameObject& hidden = w.create("hidden");
    hidden.set_parent(&parent);
    Probe& under = hidden.add<Probe>();
    under.on_start = [&](Probe&) { log.push_back("start under"); };
    Probe& off = w.create("off").add<Probe>();
    off.enabled = false;
    off.on_start = [&](Probe&) { log.push_back("start off"); };
    // Hides the child through its parent; the child's own active flag is not touched.
    parent.set_active(false);
    run_frames(w, 5);
    EXPECT_TRUE(log.empty());

    off.enabled = true;  // a plain field: nothing tells the world
    w.step(kStep);
    EXPECT_EQ(log, std::vector<std::string>{"start off"});
    run_frames(w, 3);
    // Three more frames have passed with only the hidden one waiting, so it must still be
    // remembered after the other has started.
    parent.set_active(true);
    w.step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"start off", "start under"}));
}

}  // namespace
}  // namespace zel
