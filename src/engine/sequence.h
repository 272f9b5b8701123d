// Timed sequences as C++20 coroutines.
//
//   Sequence blink(SpriteRenderer& s) {
//       for (int i = 0; i < 3; ++i) { s.color.a = 0; co_await wait(0.5); s.color.a = 1; co_await
//       next_frame(); }
//   }
//   component.start_sequence(blink(sprite));
//
// A Sequence is lazy: nothing runs until a component starts it (it then runs at once up to its first
// wait) or another sequence awaits it (the awaiting one resumes when it ends). The SequenceRunner of the
// world owns every started sequence and ends it with its owner. Awaitables:
//   wait(seconds)            scaled time; resumes on the first later frame whose clock advanced >= seconds
//   wait_realtime(seconds)   the same on unscaled time
//   next_frame()             the next frame's resume phase
//   end_of_frame()           this frame's end-of-frame phase (the next one's when already in it)
//   wait_until(predicate)    at once when it already holds, else the first resume phase in which it holds
//   co_await handle          until another started sequence has ended (at once when it has)
//   co_await sequence        runs a nested sequence to its end
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace zel {

class SequenceRunner;
struct SequenceState;

class Sequence {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the awaiting parent, when nested
        Sequence get_return_object() { return Sequence(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto c = h.promise().continuation;
                    return c ? c : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    handle_type release() { return std::exchange(h_, {}); }

    // Awaiting a sequence runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    explicit Sequence(handle_type h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

// A weak reference to a started sequence; stays safe to use after the sequence ended.
class SequenceHandle {
public:
    SequenceHandle() = default;
    bool running() const;
    void stop() const;  // ends it now (or, when it is the one running this instant, as soon as it yields)
    std::uint64_t id() const { return id_; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}

private:
    friend class SequenceRunner;
    SequenceHandle(SequenceRunner* r, std::uint64_t id) : runner_(r), id_(id) {}
    SequenceRunner* runner_ = nullptr;
    std::uint64_t id_ = 0;
};

// What a suspended sequence is waiting for.
struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return {seconds, false};
}
inline WaitSeconds wait_realtime(double seconds) {
    return {seconds, true};
}
inline WaitNextFrame next_frame() {
    return {};
}
inline WaitEndOfFrame end_of_frame() {
    return {};
}
inline WaitUntil wait_until(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

}  // namespace zel
