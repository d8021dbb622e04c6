/*
 * Turns the program's arguments into an Options value or one error message, and holds the help
 * text. ParseCommandLine walks the arguments once, left to right; an option that takes a value
 * pulls in the next argument itself and moves the shared index past it. Numbers and sizes go
 * through two strict parsers, and each option then adds its own range. The first bad argument ends
 * the walk with a result that has no options, so a caller never sees half-filled ones. Rules
 * between two options wait until the walk is over, so their order on the command line does not
 * matter.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "engine/FromChars.h"
#include "platform/net/ServerAddress.h"

namespace app {

namespace {

// The limits in this block are also written out as digits in the usage text and in the error
// messages, and Session.cpp keeps its own copy of the two sides for `resize`. Change them all
// together.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;
constexpr double kMinTimeScale = 0.001;
constexpr double kMaxTimeScale = 1000;
// Past this a run would outlast anyone waiting for it.
constexpr double kMaxSeconds = 1e7;
constexpr int kMaxDemoSpeed = 1000;

// The whole text is one number; a real one is finite (no nan, no inf).
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    // Read into a local first, so a failed parse leaves the caller's value as it was.
    T value{};
    auto [p, ec] = engine::FromChars(s.data(), end, value);
    // Both tests are needed: ec reports text that holds no number or one that does not fit T,
    // while p != end catches leftovers, so `12px` fails although 12 was read.
    if (ec != std::errc() || p != end)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return false;
    }
    out = value;
    return true;
}

// Splits at the first x: `540x960` gives w = 540 and h = 960, while `540x960x2` fails because
// `960x2` is not one number. A good width is written to w even when the height then fails, which
// does no harm as the caller drops its options on failure.
bool ParseSize(std::string_view s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string_view::npos)
        return false;
    // The range tests come last in the chain, so they only look at sides that were both read.
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= kMinSide &&
           h >= kMinSide && w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

// Lists every option ParseCommandLine knows apart from the short form -h; a new option needs a
// line here as well as a branch there.
std::string Usage() {
    return "usage: tessel [options]\n"
           "  --headless          no window: software rendering off-screen, fixed 1/60 s step, no "
           "sound\n"
           "  --size WxH          window or off-screen size in pixels, each 64 to 8192 (default "
           "540x960)\n"
           "  --seed N            seed of the random source\n"
           "  --store PATH        settings and saved game in this SQLite file\n"
           "  --memory-store      keep settings in memory only\n"
           "  --time-scale K      run the clock K times as fast (at least 0.001, at most 1000)\n"
           "  --frames N          exit after N frames\n"
           "  --seconds S         exit after S seconds of game time (at most 10000000)\n"
           "  --screenshot FILE   write a PNG of the last frame on exit\n"
           "  --automation        read commands from standard input, headless (step N, press X Y,\n"
           "                      move X Y, release, back, background, foreground, state,\n"
           "                      resize W H, type TEXT, key backspace|enter, screenshot FILE,\n"
           "                      quit)\n"
           "  --assets DIR        where the generated sprites, sounds and scenes are\n"
           "  --server URL        the daily leaderboard's server (http:// or https://); kept for\n"
           "                      the next starts\n"
           "  --ads on|off        the house banner and full-screen tips (default on)\n"
           "  --fps               show the frame time and rate at the top left\n"
           "  --frame-stats       on exit, write to standard error how many frames ran and were\n"
           "                      shown, in all and with the finger down\n"
           "  --fullscreen        start the window over the whole desktop (F11 or Alt+Enter\n"
           "                      switch it; the last choice is kept)\n"
           "  --renderer MODE     how the window draws: auto (default: our software frame where\n"
           "                      the GPU renderer is a software one, else the GPU), gpu or\n"
           "                      software\n"
           "  --demo              the game plays itself, game after game\n"
           "  --demo-speed K      the demo's time scale, a whole number from 1 to 1000 (default:\n"
           "                      demo.timeScale of main.json)\n"
           "  --replay FILE|-     replay a daily or challenge run (JSON; - reads standard input)\n"
           "                      with the rules alone, print the verdict as JSON, exit 0 when\n"
           "                      it is valid, 1 when not\n"
           "  --help              this text\n";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    Options o;
    auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument as this option's value. Raising i here keeps the loop from
        // reading that value as an option of its own; at the end of the list it returns false and
        // leaves i alone.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--memory-store") {
            o.memoryStore = true;
        } else if (a == "--automation") {
            o.automation = true;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag and reads on, so a bad option after --help still makes the whole
            // parse fail.
            o.help = true;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return fail("--size takes WxH, each a whole number from 64 to 8192, e.g. 540x960");
        } else if (a == "--renderer") {
            if (!value(v) || !platform::ParseRendererMode(v, o.renderer))
                return fail("--renderer takes auto, gpu or software");
        } else if (a == "--seed") {
            // Zero passes, but Session takes it to mean a seed from the clock, the same as leaving
            // the option out.
            if (!value(v) || !ParseNumber(v, o.seed))
                return fail("--seed takes a whole number from 0 to 18446744073709551615");
        } else if (a == "--store") {
            if (!value(v) || v.empty())
                return fail("--store takes a file path");
            // Copied, because v is only a view into argv.
            o.storePath = std::string(v);
        } else if (a == "--time-scale") {
            double k = 0;
            // Written as !(k >= min), the lower test would turn away a NaN too, though ParseNumber
            // has already done so.
            if (!value(v) || !ParseNumber(v, k) || !(k >= kMinTimeScale) || k > kMaxTimeScale)
                return fail("--time-scale takes a number of at least 0.001 and at most 1000");
            o.timeScale = k;
        } else if (a == "--demo-speed") {
            int k = 0;
            if (!value(v) || !ParseNumber(v, k) || k < 1 || k > kMaxDemoSpeed)
                return fail("--demo-speed takes a whole number from 1 to 1000");
            o.demoSpeed = k;
        } else if (a == "--frames") {
            long n = 0;
            // An explicit 0 differs from no option at all: with 0 Session's loop ends before its
            // first frame, without the option there is no frame limit.
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames takes a whole number, 0 or more");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || s < 0 || s > kMaxSeconds)
                return fail("--seconds takes a number of seconds, 0 or more and at most 10000000");
            o.seconds = s;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty())
                return fail("--screenshot takes a file path");
            o.screenshot = std::string(v);
        } else if (a == "--assets") {
            if (!value(v) || v.empty())
                return fail("--assets takes a folder");
            o.assets = std::string(v);
        } else if (a == "--server") {
            // Only the form of the address is checked here. The text itself is kept, and Session
            // stores it and parses it again when it sets up the network.
            if (!value(v) || !platform::ParseServerAddress(v))
                return fail(
                    "--server takes the leaderboard's address, http:// or https://, a host, an "
                    "optional port and path, e.g. http://127.0.0.1:8080");
            o.server = std::string(v);
        } else if (a == "--replay") {
            if (!value(v) || v.empty())
                return fail("--replay takes a run's file, or - for standard input");
            o.replay = std::string(v);
        } else if (a == "--ads") {
            // Other words are refused here, so the comparison below cannot quietly read something
            // like `yes` as off.
            if (!value(v) || (v != "on" && v != "off"))
                return fail("--ads takes on or off");
            o.ads = v == "on";
        } else {
            return fail("unknown option: " + std::string(a));
        }
    }
    // Tested after the loop, so `--demo-speed 5 --demo` is as good as the other way round.
    if (o.demoSpeed && !o.demo)
        return fail("--demo-speed needs --demo");
    if (o.memoryStore && o.storePath)
        return fail("--store and --memory-store exclude each other");
    return ParseResult{o, {}};
}

}  // namespace app
