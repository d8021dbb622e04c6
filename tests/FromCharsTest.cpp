// Numbers read whole, as the command line and automation read them, by the library's
// from_chars or by the fallback the browser build uses.
#include "engine/FromChars.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace {

struct RealCase {
    std::string text;
    bool read;       // a number is read at all
    double value;    // when read
    std::size_t at;  // where reading stopped
};

const RealCase kReals[] = {
    {"1.5", true, 1.5, 3},    {"-2", true, -2, 2},  {"60", true, 60, 2},  {"1e3", true, 1000, 3},
    {"0.25x", true, 0.25, 4}, {"", false, 0, 0},    {"+1", false, 0, 0},  {" 1", false, 0, 0},
    {"abc", false, 0, 0},     {"0x10", true, 0, 1}, {".5", true, 0.5, 2},
};

template <class Read>
void CheckReals(Read read) {
    for (const RealCase& c : kReals) {
        SCOPED_TRACE(c.text);
        double v = -99;
        const auto [end, ec] = read(c.text.data(), c.text.data() + c.text.size(), v);
        EXPECT_EQ(ec == std::errc(), c.read);
        if (c.read) {
            EXPECT_DOUBLE_EQ(v, c.value);
            EXPECT_EQ(static_cast<std::size_t>(end - c.text.data()), c.at);
        }
    }
}

TEST(FromChars, RealsAsTheLibraryReadsThem) {
    CheckReals([](const char* a, const char* b, double& v) { return std::from_chars(a, b, v); });
}

TEST(FromChars, TheFallbackReadsRealsTheSameWay) {
    CheckReals(
        [](const char* a, const char* b, double& v) { return engine::StrtodFromChars(a, b, v); });
}

TEST(FromChars, WholeNumbersGoToTheLibrary) {
    const std::string text = "42z";
    long n = 0;
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), n);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(n, 42);
    EXPECT_EQ(end, text.data() + 2);
}

}  // namespace
