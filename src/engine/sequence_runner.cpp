/*
 * Runs coroutine sequences and timed callbacks from a frame clock. Resuming a sequence points two
 * thread-local variables at its state and runner; the awaitable it suspends in uses them to record
 * what it waits for and where to go on. The frame phases check those records against the clock and
 * resume what is due. A sequence that ends loses its frames and id at once, but its state object
 * stays until compact() runs after a phase, so references held further up the stack remain valid.
 */
#include "engine/sequence_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log.h"

namespace zel {
namespace {

// Clocks are sums of frame lengths; this absorbs their rounding so a 1 s wait over 60 frames of 1/60 s
// is due on the 60th frame.
constexpr double kTimeEpsilon = 1e-6;

// Null outside resume(), which saves and restores it with g_runner_of_current. When sequence A
// starts B, A is current again once B waits, so A's next wait goes into A's own state.
thread_local SequenceState* g_current = nullptr;

SequenceState& current_or_die(const char* what) {
    SequenceState* s = g_current;
    if (!s) {
        log_line(std::string("sequence: ") + what + " awaited outside a running sequence");
        std::terminate();
    }
    return *s;
}

// Each awaitable reaches the runner through the state it suspends in.
thread_local SequenceRunner* g_runner_of_current = nullptr;

}  // namespace

void Sequence::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log_line("sequence: ended by an error: " + what);
    // Do not hand control back to a parent as if this step had finished normally.
    continuation = nullptr;
    // A nested sequence that throws leaves the root unfinished; this flag makes resume() destroy
    // the whole chain instead of keeping it.
    if (g_current) g_current->cancelled = true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    SequenceState& s = current_or_die("wait");
    s.seconds = seconds;
    // Set before note_wait(), which reads it to pick the clock for begin_time.
    s.realtime = realtime;
    g_runner_of_current->note_wait(s, SequenceState::Wait::Seconds, h);
}

void WaitNextFrame::await_suspend(std::coroutine_handle<> h) const {
    g_runner_of_current->note_wait(current_or_die("next_frame"), SequenceState::Wait::NextFrame, h);
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    g_runner_of_current->note_wait(current_or_die("end_of_frame"), SequenceState::Wait::EndOfFrame, h);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    SequenceState& s = current_or_die("wait_until");
    s.predicate = std::move(predicate);
    g_runner_of_current->note_wait(s, SequenceState::Wait::Until, h);
}

bool SequenceHandle::running() const {
    return runner_ && runner_->running(id_);
}

void SequenceHandle::stop() const {
    if (runner_) runner_->stop(id_);
}

void SequenceHandle::await_suspend(std::coroutine_handle<> h) const {
    SequenceState& s = current_or_die("a sequence handle");
    s.waits_for = id_;
    g_runner_of_current->note_wait(s, SequenceState::Wait::Other, h);
}

bool InvokeHandle::active() const {
    return runner_ && runner_->invoke_active(id_);
}

void InvokeHandle::cancel() const {
    if (runner_) runner_->cancel_invoke(id_);
}

SequenceState* SequenceRunner::current() {
    return g_current;
}

// Uses destroy_frames() and not finish(), so no waiting sequence is resumed while the runner goes
// away.
SequenceRunner::~SequenceRunner() {
    for (auto& s : states_) destroy_frames(*s);
}

void SequenceRunner::note_wait(SequenceState& s, SequenceState::Wait w, std::coroutine_handle<> h) {
    s.wait = w;
    s.resume_point = h;
    s.begin_frame = clock_.frame_count();
    s.begin_time = s.realtime ? clock_.unscaled_time() : clock_.time();
    // An end-of-frame wait made during the end-of-frame phase belongs to the next frame.
    if (w == SequenceState::Wait::EndOfFrame && in_end_of_frame_) s.begin_frame += 1;
}

SequenceHandle SequenceRunner::start(Owner owner, Sequence seq) {
    if (!seq.valid() || seq.done()) return {};
    auto state = std::make_unique<SequenceState>();
    // Sequences and invocations share one counter that starts at 1, so the id 0 of a default
    // InvokeHandle matches nothing.
    state->id = next_id_++;
    state->owner = owner;
    state->root = seq.release();
    state->resume_point = state->root;
    // The state lives on the heap, so this reference survives states_ growing when the sequence
    // starts others during its first run.
    SequenceState& s = *state;
    by_id_[s.id] = &s;
    states_.push_back(std::move(state));
    resume(s);
    return {this, s.id};
}

void SequenceRunner::resume(SequenceState& s) {
    SequenceState* prev = g_current;
    SequenceRunner* prev_runner = g_runner_of_current;
    g_current = &s;
    g_runner_of_current = this;
    s.running = true;
    s.wait = SequenceState::Wait::None;
    s.predicate = nullptr;
    // Emptied first, so a resume point found afterwards was recorded by this run. If there is none
    // and the root is not done, nothing could resume the sequence and its frames are destroyed.
    auto h = std::exchange(s.resume_point, {});
    h.resume();
    s.running = false;
    g_current = prev;
    g_runner_of_current = prev_runner;
    if (s.root.done()) {
        finish(s);
    } else if (s.cancelled || !s.resume_point) {
        destroy_frames(s);
    }
}

void SequenceRunner::destroy_frames(SequenceState& s) {
    if (s.finished) return;
    // Marked and unlisted before the frames go: destructors of the coroutine's locals may call
    // back into the runner and must not end it a second time.
    s.finished = true;
    s.predicate = nullptr;
    by_id_.erase(s.id);
    if (s.root) {
        // Destroying the root frame destroys the nested sequences it holds.
        auto root = std::exchange(s.root, {});
        root.destroy();
    }
}

void SequenceRunner::finish(SequenceState& s) {
    std::uint64_t id = s.id;
    destroy_frames(s);
    // Whoever waits for this sequence goes on at once, in the order they started.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        SequenceState& w = *states_[i];
        // A resumed waiter may start sequences or finish and wake its own waiters, so the loop
        // goes by index and reads the size afresh.
        if (!w.finished && !w.running && w.wait == SequenceState::Wait::Other && w.waits_for == id) resume(w);
    }
}

bool SequenceRunner::running(std::uint64_t id) const {
    return by_id_.count(id) != 0;
}

void SequenceRunner::stop(std::uint64_t id) {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return;
    SequenceState& s = *it->second;
    if (s.running) {
        s.cancelled = true;  // it is on the stack now; it ends when it next yields
        return;
    }
    // Resumes waiters before returning, so a stop can run other sequences' code within this call.
    finish(s);
}

void SequenceRunner::stop_owner(Owner owner) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        SequenceState& s = *states_[i];
        if (!s.finished && s.owner == owner) stop(s.id);
    }
}

bool SequenceRunner::due(const SequenceState& s) const {
    switch (s.wait) {
        case SequenceState::Wait::Seconds: {
            // Even a wait of 0 seconds takes a frame. With frames of 0.4 s, a 1 s wait begun at
            // time 0 is not due at 0.8 but is at 1.2.
            if (clock_.frame_count() <= s.begin_frame) return false;
            double now = s.realtime ? clock_.unscaled_time() : clock_.time();
            return now - s.begin_time >= s.seconds - kTimeEpsilon;
        }
        case SequenceState::Wait::NextFrame:
            return clock_.frame_count() > s.begin_frame;
        case SequenceState::Wait::Until:
            // The frame test comes first, so the predicate is not called in the frame the wait
            // began. An empty predicate is never due.
            return clock_.frame_count() > s.begin_frame && s.predicate && s.predicate();
        // Resumed elsewhere: EndOfFrame by resume_end_of_frame(), Other by finish().
        case SequenceState::Wait::EndOfFrame:
        case SequenceState::Wait::Other:
        case SequenceState::Wait::None:
            return false;
    }
    return false;
}

void SequenceRunner::resume_due() {
    ++phase_depth_;
    // Fixed before the loop: sequences started during it have already run to their first wait and
    // are not visited again here.
    std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceState& s = *states_[i];
        if (s.finished || s.running || !s.resume_point) continue;
        if (due(s)) resume(s);
    }
    double now = clock_.time();
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        // Catch up at most this many due moments per frame, so a tiny period cannot hang the frame.
        for (int guard = 0; guard < 1000; ++guard) {
            Invocation& inv = *invokes_[i];
            if (inv.cancelled || inv.next_due > now + kTimeEpsilon) break;
            if (inv.repeating) {
                // Moved on before the call, so the callback can still cancel the repeat. With
                // next_due 1.0, period 0.5 and now 2.1 it fires for 1.0, 1.5 and 2.0, then stops
                // at 2.5. A period of 0 or less lands just past the tolerance and fires once in
                // this phase.
                inv.next_due = inv.period > 0 ? inv.next_due + inv.period : now + kTimeEpsilon * 2;
            } else {
                inv.cancelled = true;
                invoke_by_id_.erase(inv.id);
            }
            auto fn = inv.fn;  // the call may cancel (and clear) this very invocation
            fn();
        }
    }
    --phase_depth_;
    compact();
}

void SequenceRunner::resume_end_of_frame() {
    in_end_of_frame_ = true;
    std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceState& s = *states_[i];
        if (s.finished || s.running || s.wait != SequenceState::Wait::EndOfFrame) continue;
        // A wait begun in frame 7 goes on at the end of frame 7; waiting again from there records
        // 8, so this phase cannot resume it twice.
        if (s.begin_frame <= clock_.frame_count()) resume(s);
    }
    in_end_of_frame_ = false;
    compact();
}

void SequenceRunner::compact() {
    if (phase_depth_ > 0) return;
    // The id maps dropped these entries when they ended, so erasing leaves no dangling pointers
    // there. The order of the rest is kept, and resuming in start order rests on it.
    std::erase_if(states_, [](const auto& s) { return s->finished && !s->running; });
    std::erase_if(invokes_, [](const auto& i) { return i->cancelled; });
}

InvokeHandle SequenceRunner::invoke(Owner owner, std::function<void()> fn, double delay) {
    auto inv = std::make_unique<Invocation>();
    inv->id = next_id_++;
    inv->owner = owner;
    inv->fn = std::move(fn);
    inv->next_due = clock_.time() + std::max(0.0, delay);
    invoke_by_id_[inv->id] = inv.get();
    std::uint64_t id = inv->id;
    invokes_.push_back(std::move(inv));
    return {this, id};
}

InvokeHandle SequenceRunner::invoke_repeating(Owner owner, std::function<void()> fn, double first_delay,
                                              double period) {
    InvokeHandle h = invoke(owner, std::move(fn), first_delay);
    Invocation& inv = *invoke_by_id_[h.id_];
    inv.repeating = true;
    inv.period = period;
    return h;
}

bool SequenceRunner::invoke_active(std::uint64_t id) const {
    return invoke_by_id_.count(id) != 0;
}

void SequenceRunner::cancel_invoke(std::uint64_t id) {
    auto it = invoke_by_id_.find(id);
    if (it == invoke_by_id_.end()) return;
    it->second->cancelled = true;
    it->second->fn = nullptr;
    invoke_by_id_.erase(it);
}

void SequenceRunner::cancel_invokes(Owner owner) {
    for (auto& inv : invokes_) {
        if (!inv->cancelled && inv->owner == owner) cancel_invoke(inv->id);
    }
}

bool SequenceRunner::has_invokes(Owner owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [owner](const auto& i) { return !i->cancelled && i->owner == owner; });
}

std::size_t SequenceRunner::sequence_count() const {
    // Counted from the id map, as states_ still holds ended sequences until compact().
    return by_id_.size();
}
std::size_t SequenceRunner::invoke_count() const {
    return invoke_by_id_.size();
}

}  // namespace zel
