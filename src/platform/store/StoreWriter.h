#pragma once

#include <functional>
#include <memory>

namespace platform {

// Runs the store's writing off the frame: on a thread of its own where there are threads,
// else right after the frame is shown. Each wake asks for one more round of the work; rounds
// never overlap and run in order.
class StoreWriter {
  public:
    using Work = std::function<void()>;

    virtual ~StoreWriter() = default;
    // There is something to write.
    virtual void Wake() = 0;
    // The frame is shown: a writer without a thread works now.
    virtual void AfterFrame() = 0;
    // Returns once a round has run after every wake so far.
    virtual void WaitDone() = 0;
};

// The writer's last act, when it goes, is one more round.
// A thread of its own where the build has threads, else the one below.
std::unique_ptr<StoreWriter> MakeStoreWriter(StoreWriter::Work work);
// Works after the frame, and when waited on, on the frame's own thread.
std::unique_ptr<StoreWriter> MakeFrameWriter(StoreWriter::Work work);

}  // namespace platform
