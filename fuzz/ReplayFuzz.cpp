// The run reader and its replay over any bytes: an answer always, never a crash, and a run that
// reads is written back to the same run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/rules/Replay.h"
#include "game/rules/Run.h"

namespace {

void Require(bool ok, const char* rule) {
    if (!ok) {
        std::fprintf(stderr, "broken rule: %s\n", rule);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tessel::rules::RunRead read = tessel::rules::ReadRun(text);
    Require(read.run.has_value() || !read.reason.empty(), "a run that does not read says why");
    if (read.run) {
        const tessel::rules::RunRead again =
            tessel::rules::ReadRun(tessel::rules::FormatRun(*read.run));
        Require(again.run == read.run, "a run written back reads as the same run");
    }
    const tessel::rules::ReplayResult result = tessel::rules::ReplayText(text);
    Require(result.valid || !result.reason.empty(), "an invalid run says why");
    Require(result.valid || result.move >= -1, "the move index is a move or -1");
    if (read.run && !result.valid) {
        Require(result.move <= static_cast<int>(read.run->moves.size()),
                "the move index lies within the run");
    }
    return 0;
}
