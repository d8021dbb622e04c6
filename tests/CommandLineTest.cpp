// The command line: every numeric option takes a finite number in its range, or says which.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Stands in for the shell: it puts a program name at index 0, so the options under test start at
// index 1 as in a real argv. The list is taken by value, which lets the insert leave the caller's
// cases untouched.
app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tessel");
    std::vector<const char*> argv;
    // The pointers are collected only after the insert, because the insert can move the strings
    // and leave earlier c_str() results dangling. They stay valid for the call since args lives
    // until Parse returns.
    for (const auto& a : args)
        argv.push_back(a.c_str());
    // No null pointer ends this argv, unlike the one main receives, so the parser has to stop by
    // the count.
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// One refused command line. args must hold at least one entry, because the test labels its
// failures with args.back().
struct RejectCase {
    std::vector<std::string> args;
    std::string errorMentions;  // the range or form the option accepts
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// RejectCase. Without it a failing case would be printed as raw bytes instead of its arguments.
void PrintTo(const RejectCase& c, std::ostream* os) {
    for (const auto& a : c.args)
        *os << a << ' ';
}

class RejectedOptionTest : public ::testing::TestWithParam<RejectCase> {};

// A refusal has two halves: no options come back, and the error contains the case's text. Matching
// a part of the message leaves its remaining wording free to change.
TEST_P(RejectedOptionTest, IsRefusedWithTheAcceptedRange) {
    const RejectCase c = GetParam();
    const app::ParseResult r = Parse(c.args);
    EXPECT_FALSE(r.options) << c.args.back();
    EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << c.args.back() << ": " << r.error;
}

// Many cases sit just past a limit: 63 and 8193 for a size, 1001 for a scale or demo speed,
// 10000000.5 for seconds. 1e-320 is above zero but far below 0.001, so a check for positive values
// alone would let it through. 18446744073709551616 is 2^64, one more than 64 unsigned bits hold.
// The demo speed cases pass --demo first, so that the range is what gets refused and not the
// absent --demo.
INSTANTIATE_TEST_SUITE_P(
    BadNumbers, RejectedOptionTest,
    ::testing::Values(
        RejectCase{{"--seconds", "nan"}, "0 or more"},
        RejectCase{{"--seconds", "inf"}, "0 or more"},
        RejectCase{{"--seconds", "-infinity"}, "0 or more"},
        RejectCase{{"--seconds", "-1"}, "0 or more"}, RejectCase{{"--seconds", "2s"}, "0 or more"},
        RejectCase{{"--time-scale", "nan"}, "at most 1000"},
        RejectCase{{"--time-scale", "inf"}, "at most 1000"},
        RejectCase{{"--time-scale", "0"}, "at least 0.001"},
        RejectCase{{"--time-scale", "1e-320"}, "at least 0.001"},
        RejectCase{{"--time-scale", "0.0009"}, "at least 0.001"},
        RejectCase{{"--seconds", "1e308"}, "at most 10000000"},
        RejectCase{{"--seconds", "18446744073709551616"}, "at most 10000000"},
        RejectCase{{"--seconds", "10000000.5"}, "at most 10000000"},
        RejectCase{{"--time-scale", "1001"}, "at most 1000"},
        RejectCase{{"--frames", "1e3"}, "0 or more"}, RejectCase{{"--frames", "-5"}, "0 or more"},
        RejectCase{{"--seed", "nan"}, "whole number"}, RejectCase{{"--seed", "-1"}, "whole number"},
        RejectCase{{"--size", "63x960"}, "64 to 8192"},
        RejectCase{{"--size", "540x8193"}, "64 to 8192"},
        RejectCase{{"--size", "540x"}, "64 to 8192"},
        RejectCase{{"--size", "540.5x960"}, "64 to 8192"}, RejectCase{{"--seconds"}, "0 or more"},
        RejectCase{{"--demo", "--demo-speed", "0"}, "1 to 1000"},
        RejectCase{{"--demo", "--demo-speed", "2.5"}, "1 to 1000"},
        RejectCase{{"--demo", "--demo-speed", "1001"}, "1 to 1000"},
        RejectCase{{"--demo-speed", "4"}, "needs --demo"}));

// The counterpart of RejectCase; it needs no expected text, since success is the whole
// expectation.
struct AcceptCase {
    std::vector<std::string> args;
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
    for (const auto& a : c.args)
        *os << a << ' ';
}

class AcceptedOptionTest : public ::testing::TestWithParam<AcceptCase> {};

// Only acceptance is checked here; the values that reach the options are checked in
// ValuesArriveInTheOptions. The parser's error is printed if a case fails.
TEST_P(AcceptedOptionTest, IsTaken) {
    const app::ParseResult r = Parse(GetParam().args);
    EXPECT_TRUE(r.options) << r.error;
}

// The limits themselves are inside the ranges: 0.001 and 1000 for the time scale, 0 and 10000000
// for seconds, 64 and 8192 in one size. The seed goes up to 18446744073709551615, which is 2^64 -
// 1, so it must not pass through a signed or floating-point type on its way.
INSTANTIATE_TEST_SUITE_P(
    GoodNumbers, AcceptedOptionTest,
    ::testing::Values(AcceptCase{{"--seconds", "0"}}, AcceptCase{{"--seconds", "2.5"}},
                      AcceptCase{{"--time-scale", "1000"}}, AcceptCase{{"--time-scale", "0.25"}},
                      AcceptCase{{"--time-scale", "0.001"}}, AcceptCase{{"--seconds", "10000000"}},
                      AcceptCase{{"--frames", "0"}}, AcceptCase{{"--size", "64x8192"}},
                      AcceptCase{{"--seed", "18446744073709551615"}},
                      AcceptCase{{"--demo", "--demo-speed", "1000"}}));

TEST(DemoOption, AddsTheDemoAndItsSpeed) {
    EXPECT_FALSE(Parse({}).options->demo);
    const app::ParseResult plain = Parse({"--demo"});
    // ASSERT rather than EXPECT: the following lines dereference options, so the test has to stop
    // here if parsing failed.
    ASSERT_TRUE(plain.options);
    EXPECT_TRUE(plain.options->demo);
    EXPECT_FALSE(plain.options->demoSpeed) << "the scene's own time scale";
    // The speed comes before the flag it depends on. The rule that --demo-speed needs --demo
    // therefore has to hold for the whole command line, not just for what was read before it.
    const app::ParseResult fast = Parse({"--demo-speed", "7", "--demo"});
    ASSERT_TRUE(fast.options) << fast.error;
    EXPECT_EQ(fast.options->demoSpeed, 7);
}

TEST(FullscreenOption, IsOffUnlessAsked) {
    EXPECT_FALSE(Parse({}).options->fullscreen);
    EXPECT_TRUE(Parse({"--fullscreen"}).options->fullscreen);
    EXPECT_FALSE(Parse({"--fullscreen=1"}).options) << "a flag takes no value";
}

// Covers the default, two explicit modes and two refusals. An unknown mode and a missing value
// must give the same list of accepted words.
TEST(RendererOption, IsAutoUnlessAskedAndTakesOnlyItsThreeModes) {
    EXPECT_EQ(Parse({}).options->renderer, platform::RendererMode::Auto);
    EXPECT_EQ(Parse({"--renderer", "gpu"}).options->renderer, platform::RendererMode::Gpu);
    EXPECT_EQ(Parse({"--renderer", "software"}).options->renderer,
              platform::RendererMode::Software);
    // Only the first entry spells out its type, because the element type of the list is deduced
    // from it; the second braces convert to that type. That second entry is the option with no
    // value after it.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--renderer", "opengl"}, {"--renderer"}}) {
        const app::ParseResult r = Parse(bad);
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find("auto, gpu or software"), std::string::npos) << r.error;
    }
    EXPECT_NE(app::Usage().find("--renderer MODE"), std::string::npos);
}

TEST(FrameStatsOption, IsOffUnlessAsked) {
    EXPECT_FALSE(Parse({}).options->frameStats);
    // The flag is followed by another option to show that it does not swallow the next argument:
    // --seconds must still arrive as 3.
    const app::ParseResult r = Parse({"--frame-stats", "--seconds", "3"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->frameStats);
    EXPECT_DOUBLE_EQ(*r.options->seconds, 3);
    EXPECT_NE(app::Usage().find("--frame-stats"), std::string::npos);
    EXPECT_FALSE(Parse({"--frame-stats=1"}).options) << "a flag takes no value";
}

// Several options in one call must not disturb each other. Width and height differ so that a swap
// would show: 768x1024 has to give width 768 and height 1024.
TEST(CommandLine, ValuesArriveInTheOptions) {
    const app::ParseResult r =
        Parse({"--size", "768x1024", "--seconds", "2.5", "--time-scale", "4", "--frames", "7"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 768);
    EXPECT_EQ(r.options->height, 1024);
    // seconds and frames are dereferenced because they can be absent, while timeScale is read
    // directly. 2.5 and 4 are exact in binary, so no rounding blurs the comparison.
    EXPECT_DOUBLE_EQ(*r.options->seconds, 2.5);
    EXPECT_DOUBLE_EQ(r.options->timeScale, 4);
    EXPECT_EQ(*r.options->frames, 7);
}

// A lone dash is a value here, although it begins like an option, and it arrives unchanged as "-".
// With nothing after --replay the parse fails, and the error has to mention standard input as a
// choice.
TEST(ReplayOption, TakesAFileOrStandardInput) {
    EXPECT_FALSE(Parse({}).options->replay);
    EXPECT_EQ(*Parse({"--replay", "run.json"}).options->replay, "run.json");
    EXPECT_EQ(*Parse({"--replay", "-"}).options->replay, "-");
    const app::ParseResult missing = Parse({"--replay"});
    EXPECT_FALSE(missing.options);
    EXPECT_NE(missing.error.find("standard input"), std::string::npos) << missing.error;
    EXPECT_NE(app::Usage().find("--replay FILE|-"), std::string::npos);
}

// The help text repeats limits that the refusals also quote, so a changed range has to be updated
// in both places.
TEST(CommandLine, UsageStatesTheRanges) {
    const std::string usage = app::Usage();
    EXPECT_NE(usage.find("64 to 8192"), std::string::npos);
    EXPECT_NE(usage.find("at most 1000"), std::string::npos);
}

}  // namespace
