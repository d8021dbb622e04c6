// The automation protocol: every line gets exactly one answer; arguments are read whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameDriver.h"

namespace {

using testing_support::GameDriver;

// One row of the table below: a command line, the kind of answer it must get and how far the frame
// counter must move. A refused line has to run 0 frames, so a bad argument can't be half carried
// out.
struct ProtocolCase {
    std::string line;
    bool ok;      // "ok", else an answer starting "error: "
    long frames;  // frames the line runs
};

// GoogleTest finds this by argument-dependent lookup and prints the quoted line in its reports,
// where blanks such as "   " stay visible.
void PrintTo(const ProtocolCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

// The cases share one driver, created once for the suite, so the game isn't started anew for each
// line. Frames and pointer input carry over from case to case; a case may rely on differences
// only, never on absolute values.
class ProtocolTest : public ::testing::TestWithParam<ProtocolCase> {
  protected:
    static void SetUpTestSuite() { driver_ = std::make_unique<GameDriver>(); }
    static void TearDownTestSuite() { driver_.reset(); }
    static std::unique_ptr<GameDriver> driver_;
};
std::unique_ptr<GameDriver> ProtocolTest::driver_;

TEST_P(ProtocolTest, AnswersOnceAndRunsOnlyWhatItSays) {
    const ProtocolCase c = GetParam();
    engine::Engine& e = driver_->session().engine();
    // Taken before the command because the shared engine has already run the frames of earlier
    // cases.
    const auto before = e.time.frameCount;
    const std::string answer = driver_->Do(c.line);
    if (c.ok)
        EXPECT_EQ(answer, "ok");
    else
        EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
    EXPECT_EQ(static_cast<long>(e.time.frameCount - before), c.frames);
}

// The rows pair accepted forms with near misses. Extra blanks and a trailing carriage return are
// tolerated, while "1e3" and "10abc" must not be read as 1 and 10. 1000001 is one past the longest
// step, and 1e39 is a valid double but exceeds the float range of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProtocolTest,
    ::testing::Values(ProtocolCase{"", false, 0}, ProtocolCase{"   \t", false, 0},
                      ProtocolCase{"step", false, 0}, ProtocolCase{"step 3", true, 3},
                      ProtocolCase{"step 0", true, 0}, ProtocolCase{"  step   2  ", true, 2},
                      ProtocolCase{"step 2\r", true, 2}, ProtocolCase{"step 1e3", false, 0},
                      ProtocolCase{"step 10abc", false, 0}, ProtocolCase{"step -1", false, 0},
                      ProtocolCase{"step 2 3", false, 0}, ProtocolCase{"step 0x10", false, 0},
                      ProtocolCase{"step 1000001", false, 0},
                      ProtocolCase{"step 9223372036854775807", false, 0},
                      ProtocolCase{"press 10 20", true, 0}, ProtocolCase{"move 12.5 -3", true, 0},
                      ProtocolCase{"release", true, 0}, ProtocolCase{"press 10", false, 0},
                      ProtocolCase{"press 10 20abc", false, 0},
                      ProtocolCase{"press 10 20 30", false, 0},
                      ProtocolCase{"press nan 5", false, 0}, ProtocolCase{"move 5 inf", false, 0},
                      ProtocolCase{"move 1e39 5", false, 0}, ProtocolCase{"release now", false, 0},
                      ProtocolCase{"back twice", false, 0}, ProtocolCase{"state x", false, 0},
                      ProtocolCase{"screenshot", false, 0}, ProtocolCase{"frobnicate", false, 0}));

// The number is the largest signed 64-bit value, so it parses as an integer and still has to fail
// the range check with the same wording, limit included.
TEST(Protocol, AStepTooLongNamesTheLongestOne) {
    GameDriver g;
    EXPECT_EQ(g.Do("step 9223372036854775807"),
              "error: step takes one whole number of frames, 0 to 1000000");
}

// On Linux /dev/full opens normally and fails each write with "no space left", so an error here
// shows that the result of writing is checked, not just that of opening.
TEST(Protocol, AScreenshotTheDiskCannotHoldIsAnError) {
    GameDriver g;
    g.Step(3);
    EXPECT_EQ(g.Do("screenshot /dev/full").rfind("error: ", 0), 0u);
}

TEST(Protocol, ABlankLineIsNamedInItsAnswer) {
    GameDriver g;
    EXPECT_EQ(g.Do(""), "error: empty command");
}

#ifdef TESSEL_BINARY
// The program itself, fed a script on standard input: one answer line per command line.
TEST(Protocol, TheProgramAnswersEveryLineOfItsInput) {
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps the file names apart when several test processes run at once.
    const std::string tag = std::to_string(::getpid());
    const std::string in = (dir / ("tessel-protocol-in-" + tag + ".txt")).string();
    const std::string out = (dir / ("tessel-protocol-out-" + tag + ".txt")).string();
    {
        // The inner scope closes the stream, which flushes the script to disk before the shell
        // opens it as input.
        std::ofstream script(in);
        // Seven newlines make seven commands, two of them blank; the blank ones need answers too,
        // or the later answers would shift against their lines.
        script << "step 2\n\nstep 1e3\n   \nbogus\nstate\nquit\n";
    }
    const std::string cmd = std::string(TESSEL_BINARY) +
                            " --automation --memory-store --size 360x640 < " + in + " > " + out;
    // A refused command doesn't make the run fail: the script holds four bad lines and the exit
    // status must still be 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream answers(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(answers, line);)
        lines.push_back(line);
    // Fatal, since the fixed indexes below need all seven answers.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1], "error: empty command");
    EXPECT_EQ(lines[2].rfind("error: ", 0), 0u);
    EXPECT_EQ(lines[3], "error: empty command");
    EXPECT_EQ(lines[4].rfind("error: unknown command", 0), 0u);
    EXPECT_EQ(lines[5].front(), '{');
    EXPECT_EQ(lines[6], "ok");
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

// A run whose last picture cannot be written fails, and says so.
TEST(Protocol, TheProgramFailsWhenItsScreenshotCannotBeWritten) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string err =
        (dir / ("tessel-shot-err-" + std::to_string(::getpid()) + ".txt")).string();
    const std::string cmd = std::string(TESSEL_BINARY) +
                            " --headless --memory-store --size 360x640 --frames 3 --screenshot "
                            "/dev/full 2> " +
                            err;
    // std::system returns a wait status rather than the exit code, so it has to be taken apart
    // with WIFEXITED and WEXITSTATUS. A run killed by a signal fails the first check.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    const std::string message((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(message.find("/dev/full"), std::string::npos) << message;
    std::filesystem::remove(err);
}
#endif

}  // namespace
