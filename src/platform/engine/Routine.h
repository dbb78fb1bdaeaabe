#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace cd {

using RoutineId = std::uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledSeconds, UnscaledSeconds, Frame, FixedStep };
    Kind kind = Kind::None;
    double seconds = 0.0;
};

// A timed routine: a C++20 coroutine returned by a component's member function and
// handed to Component::startRoutine. Inside, co_await one of the waits below.
//
//   Routine GameManager::hideDialogLater() {
//       co_await WaitSeconds{1.5f};
//       dialogBox->setActive(false);
//   }
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game code does not throw; a throw inside a routine is a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset()
    {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits this many seconds of scaled time; a time scale of 0 holds it.
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::ScaledSeconds, seconds}}; }
};

// Waits this many seconds of unscaled time; it runs on through a pause.
struct WaitUnscaledSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::UnscaledSeconds, seconds}}; }
};

// Resumes in the next frame, after its frame steps.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Frame, 0.0}}; }
};

// Resumes after the next fixed step and its physics.
struct NextFixedStep {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::FixedStep, 0.0}}; }
};

} // namespace cd
