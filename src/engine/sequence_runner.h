// The runner that owns every started timed sequence and every delayed or repeating invocation of a
// world, resumes them in the frame phases, and ends them with their owner.
//
// Resume phase (once per frame, after the behaviours' updates): first the sequences, in the order
// they were started, each resumed at most once per phase; then the invocations, in the order they were
// made. An invocation is due at start + first_delay + k * period and fires in the first resume phase
// whose clock has reached that moment (catching up when a frame is longer than the period); one made
// with no delay before or during a resume phase fires in that phase.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/frame_clock.h"
#include "engine/sequence.h"

namespace zel {

// Identifies who a sequence or an invocation belongs to (a component); they end when it goes.
using Owner = const void*;

class InvokeHandle {
public:
    InvokeHandle() = default;
    bool active() const;
    void cancel() const;

private:
    friend class SequenceRunner;
    InvokeHandle(SequenceRunner* r, std::uint64_t id) : runner_(r), id_(id) {}
    SequenceRunner* runner_ = nullptr;
    std::uint64_t id_ = 0;
};

struct SequenceState {
    enum class Wait { None, Seconds, NextFrame, EndOfFrame, Until, Other };
    std::uint64_t id = 0;
    Owner owner = nullptr;
    Sequence::handle_type root;
    std::coroutine_handle<> resume_point;
    Wait wait = Wait::None;
    bool realtime = false;
    double begin_time = 0;
    double seconds = 0;
    std::int64_t begin_frame = 0;
    std::function<bool()> predicate;
    std::uint64_t waits_for = 0;  // Wait::Other: the id of the sequence awaited
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

class SequenceRunner {
public:
    explicit SequenceRunner(const FrameClock& clock) : clock_(clock) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Takes the sequence over and runs it at once up to its first wait.
    SequenceHandle start(Owner owner, Sequence seq);
    bool running(std::uint64_t id) const;
    void stop(std::uint64_t id);
    void stop_owner(Owner owner);  // sequences only; invocations have cancel_invokes

    InvokeHandle invoke(Owner owner, std::function<void()> fn, double delay);
    InvokeHandle invoke_repeating(Owner owner, std::function<void()> fn, double first_delay, double period);
    bool invoke_active(std::uint64_t id) const;
    void cancel_invoke(std::uint64_t id);
    void cancel_invokes(Owner owner);
    bool has_invokes(Owner owner) const;

    // Frame phases, called by the world.
    void resume_due();
    void resume_end_of_frame();

    std::size_t sequence_count() const;  // started and not yet ended
    std::size_t invoke_count() const;

    // The sequence being resumed right now (awaitables record their wait in it).
    static SequenceState* current();
    void note_wait(SequenceState& s, SequenceState::Wait w, std::coroutine_handle<> h);

private:
    struct Invocation {
        std::uint64_t id = 0;
        Owner owner = nullptr;
        std::function<void()> fn;
        double next_due = 0;
        double period = 0;
        bool repeating = false;
        bool cancelled = false;
    };

    void resume(SequenceState& s);
    void finish(SequenceState& s);
    void destroy_frames(SequenceState& s);
    void compact();
    bool due(const SequenceState& s) const;

    const FrameClock& clock_;
    std::vector<std::unique_ptr<SequenceState>> states_;
    std::unordered_map<std::uint64_t, SequenceState*> by_id_;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    std::unordered_map<std::uint64_t, Invocation*> invoke_by_id_;
    std::uint64_t next_id_ = 1;
    bool in_end_of_frame_ = false;
    int phase_depth_ = 0;
};

}  // namespace zel
