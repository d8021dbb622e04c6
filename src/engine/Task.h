#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Coroutine.h"

namespace engine {

class Component;
class TaskScheduler;

// What a suspended task waits for.
enum class WaitKind { None, NextFrame, Scaled, Unscaled, EndOfFrame };

// A stepped task: a coroutine started on a component with Component::StartTask.
// Its body runs up to the first co_await inside the start call.
class Task {
  public:
    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        WaitKind waitKind = WaitKind::None;
        double wakeAt = 0;            // scaled or unscaled time, by waitKind
        std::uint64_t waitFrame = 0;  // frame in which the wait began
        bool waitInEndOfFrame = false;
        bool waitBetweenFrames = false;  // begun before waitFrame started: it may end in it

        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a recycling pool so that tasks started in play do not hit the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_{};
};

// Refers to a started task; stays safe to use after the task has ended.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

// Awaitables. Each one records its wake condition on the task's promise.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume in the next frame, after that frame's Update calls.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
// Resume at the first later frame whose scaled time is at least `seconds` past the wait.
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Scaled, seconds};
}
// The same in unscaled time.
inline WaitAwaiter WaitUnscaled(double seconds) {
    return {WaitKind::Unscaled, seconds};
}
// Resume after this frame is drawn.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

// Owns every running task of a scene. Tasks resume in start order.
class TaskScheduler {
  public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    TaskHandle Start(Component& owner, Task task);
    void Stop(TaskHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(TaskHandle handle) const;
    std::size_t RunningCount() const;

    // Clock view used by awaiters and the resume passes; set by the engine each frame.
    // betweenFrames: the clock already shows the coming frame (a wait begun now may end in it).
    void SetClock(std::uint64_t frame, double scaledTime, double unscaledTime,
                  bool betweenFrames = false);
    std::uint64_t Frame() const { return frame_; }
    double ScaledTime() const { return scaledTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    bool InEndOfFramePhase() const { return inEndOfFrame_; }
    // The frame a wait begun now belongs to.
    bool BetweenFrames() const { return betweenFrames_; }

    void ResumeFrameTasks();  // after Update: next-frame and timed waits
    void ResumeEndOfFrame();  // after draw

  private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        Task::Handle handle{};
        bool running = false;  // inside a step right now
        bool stopped = false;  // ended; frame destroyed once no step is on the stack
    };
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    void Step(std::size_t index);
    void EndEntry(Entry& e);
    bool Due(const Task::promise_type& p, bool endOfFramePass) const;
    void Compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    double scaledTime_ = 0;
    double unscaledTime_ = 0;
    bool inEndOfFrame_ = false;
    bool betweenFrames_ = false;
    int depth_ = 0;  // nested steps (a task starting a task)
};

}  // namespace engine
