/*
 * Runs coroutine tasks in steps. Start takes the frame out of the Task, runs it to its first wait
 * and keeps an entry for it. A wait stores its condition on the promise, and the two resume passes
 * step the entries whose condition Due finds met. They compare against the stored clock, so
 * SetClock has to come before them. Ended entries are erased in Compact, which does nothing while
 * a step is on the stack.
 */
#include "engine/Task.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Recycles coroutine frames by size class. Frames are few and small; once every kind of task
// has run once, starting tasks no longer touches the heap.
class FramePool {
  public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

    void* Allocate(std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses)
            return ::operator new(size);
        auto& free = free_[cls];
        if (!free.empty()) {
            void* p = free.back();
            free.pop_back();
            return p;
        }
        // blocks_ owns the memory and free_ only points into it, so a released frame stays
        // allocated for the next one of its class.
        blocks_.push_back(std::make_unique<std::byte[]>((cls + 1) * kGranule));
        free.reserve(free.size() + 8);
        return blocks_.back().get();
    }
    void Release(void* p, std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        free_[cls].push_back(p);
    }

  private:
    // Sizes 1 to 64 give class 0 and 65 to 128 class 1, so a block of (cls + 1) * 64 bytes holds
    // the frame. 4096 bytes is the last pooled size, in class 63.
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
    std::array<std::vector<void*>, kClasses> free_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

FramePool& Frames() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    return Frames().Allocate(size);
}
void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
    Frames().Release(p, size);
}
// An exception that escapes a task's body ends the program; it does not reach the code that
// resumed the task.
void Task::promise_type::unhandled_exception() {
    std::terminate();
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Task::~Task() {
    if (handle_)
        handle_.destroy();
}

void WaitAwaiter::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = kind;
    if (!p.scheduler)
        return;
    const TaskScheduler& s = *p.scheduler;
    // Due compares these with a later clock, so they must be taken at the moment the wait begins.
    p.waitFrame = s.Frame();
    p.waitBetweenFrames = s.BetweenFrames();
    p.waitInEndOfFrame = s.InEndOfFramePhase();
    if (kind == WaitKind::Scaled)
        p.wakeAt = s.ScaledTime() + seconds;
    if (kind == WaitKind::Unscaled)
        p.wakeAt = s.UnscaledTime() + seconds;
}

TaskScheduler::~TaskScheduler() {
    for (auto& e : entries_)
        if (e.handle)
            e.handle.destroy();
}

TaskHandle TaskScheduler::Start(Component& owner, Task task) {
    Task::Handle h = task.Release();
    if (!h)
        return {};
    if (entries_.capacity() == entries_.size())
        entries_.reserve(std::max<std::size_t>(64, entries_.size() * 2));
    // Set before the first step, because a wait reached in that step reads the clock through it.
    h.promise().scheduler = this;
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{id, &owner, h, false, false});
    Step(entries_.size() - 1);  // the first step runs inside the start call
    // The task may already have ended in that step; its id then matches no live entry and
    // IsRunning returns false.
    return TaskHandle{id};
}

TaskScheduler::Entry* TaskScheduler::Find(std::uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id && !e.stopped)
            return &e;
    return nullptr;
}

const TaskScheduler::Entry* TaskScheduler::Find(std::uint64_t id) const {
    for (const auto& e : entries_)
        if (e.id == id && !e.stopped)
            return &e;
    return nullptr;
}

void TaskScheduler::EndEntry(Entry& e) {
    e.stopped = true;
    // A task that stops itself keeps its frame until its step returns.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (Entry* e = Find(handle.id))
        EndEntry(*e);
    Compact();
}

void TaskScheduler::StopAllOf(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner && !e.stopped)
            EndEntry(e);
    Compact();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    return Find(handle.id) != nullptr;
}

std::size_t TaskScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void TaskScheduler::SetClock(std::uint64_t frame, double scaledTime, double unscaledTime,
                             bool betweenFrames) {
    frame_ = frame;
    betweenFrames_ = betweenFrames;
    scaledTime_ = scaledTime;
    unscaledTime_ = unscaledTime;
}

void TaskScheduler::Step(std::size_t index) {
    Task::Handle h = entries_[index].handle;
    entries_[index].running = true;
    // Clears the previous wait, so Due stays false unless this step begins a new one.
    h.promise().waitKind = WaitKind::None;
    ++depth_;
    // Returns at the task's next suspension or at its end. The body may start or stop tasks
    // meanwhile; the raised depth_ keeps Compact from shifting entries under this index.
    h.resume();
    --depth_;
    // entries_ may have grown (tasks started inside the step): index again.
    Entry& e = entries_[index];
    e.running = false;
    // The final suspend leaves a finished frame in place, so it is destroyed here, as is the frame
    // of a task stopped during its own step.
    if (h.done() || e.stopped) {
        e.stopped = true;
        h.destroy();
        e.handle = {};
    }
}

bool TaskScheduler::Due(const Task::promise_type& p, bool endOfFramePass) const {
    // Small slack so a wait of a whole number of fixed steps ends on that step.
    constexpr double kSlack = 1e-6;
    // A wait begun in frame 10 can end from frame 11 on, or in frame 10 itself if it began between
    // frames.
    const bool later = frame_ > p.waitFrame || (p.waitBetweenFrames && frame_ == p.waitFrame);
    switch (p.waitKind) {
        case WaitKind::NextFrame:
            return !endOfFramePass && later;
        case WaitKind::Scaled:
            // Wait(0.5) begun at scaled time 2.0 sets wakeAt to 2.5; with the slack, a clock at
            // 2.4999995 already passes.
            return !endOfFramePass && later && scaledTime_ + kSlack >= p.wakeAt;
        case WaitKind::Unscaled:
            return !endOfFramePass && later && unscaledTime_ + kSlack >= p.wakeAt;
        case WaitKind::EndOfFrame:
            // A wait begun earlier in the frame ends in this frame's pass.
            return endOfFramePass && (later || !p.waitInEndOfFrame);
        case WaitKind::None:
            return false;
    }
    return false;
}

void TaskScheduler::ResumeFrameTasks() {
    // Tasks started during this pass are appended; they already ran their first step.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.running || !e.handle)
            continue;
        if (Due(e.handle.promise(), false))
            Step(i);
    }
    Compact();
}

void TaskScheduler::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.running || !e.handle)
            continue;
        if (Due(e.handle.promise(), true))
            Step(i);
    }
    inEndOfFrame_ = false;
    Compact();
}

void TaskScheduler::Compact() {
    if (depth_ > 0)
        return;  // a pass or a step is under way; tidy up afterwards
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
}

}  // namespace engine
