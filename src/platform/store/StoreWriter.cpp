/*
 * Runs one piece of work whenever it has been asked for, either on the frame's own thread or on a
 * background thread. In the frame kind a flag joins any number of wakes into one round, run after
 * the frame or on waiting. In the thread kind two counters under one mutex set the wakes asked for
 * against the wakes served, so a caller waits for its own and not for later ones. Both kinds run a
 * last round as they are destroyed.
 */
#include "platform/store/StoreWriter.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

// Works when the frame is done, on the frame's own thread (a browser build has no other).
class FrameWriter final : public StoreWriter {
  public:
    explicit FrameWriter(Work work) : work_(std::move(work)) {}
    ~FrameWriter() override { work_(); }

    void Wake() override { wanted_ = true; }
    void AfterFrame() override { WaitDone(); }
    void WaitDone() override {
        if (wanted_) {
            // Cleared before the work, so a Wake made from inside the work asks for another round.
            wanted_ = false;
            work_();
        }
    }

  private:
    Work work_;
    bool wanted_ = false;
};

#ifndef __EMSCRIPTEN__
// One thread that sleeps until woken; a wake that comes while it works asks for another round.
class ThreadWriter final : public StoreWriter {
  public:
    explicit ThreadWriter(Work work) : work_(std::move(work)), thread_([this] { Run(); }) {}
    ~ThreadWriter() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Counts as a wake, so the sleeping thread's condition holds and it makes its last
            // round.
            ++wakes_;
        }
        changed_.notify_all();
        thread_.join();
    }

    void Wake() override {
        {
            std::lock_guard lock(mutex_);
            ++wakes_;
        }
        changed_.notify_all();
    }
    void AfterFrame() override {}
    void WaitDone() override {
        std::unique_lock lock(mutex_);
        const std::uint64_t wanted = wakes_;
        changed_.wait(lock, [&] { return done_ >= wanted; });
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return wakes_ > done_; });
            // Taken before the work and under the lock: with 3 wakes seen and a fourth during the
            // work, done_ becomes 3 and the loop goes round again.
            const std::uint64_t round = wakes_;
            const bool last = stopping_;
            lock.unlock();
            work_();
            lock.lock();
            done_ = round;
            changed_.notify_all();
            if (last) {
                return;
            }
        }
    }

    Work work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t wakes_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it reads is there
};
#endif

}  // namespace

std::unique_ptr<StoreWriter> MakeFrameWriter(StoreWriter::Work work) {
    return std::make_unique<FrameWriter>(std::move(work));
}

std::unique_ptr<StoreWriter> MakeStoreWriter(StoreWriter::Work work) {
#ifdef __EMSCRIPTEN__
    return MakeFrameWriter(std::move(work));
#else
    return std::make_unique<ThreadWriter>(std::move(work));
#endif
}

}  // namespace platform
