/*
 * Sets up one game from its options and then either plays it frame by frame or drives it with text
 * commands. Construction goes in a fixed order: assets, store, platform, services, engine, scenes,
 * because later steps read or point into earlier ones. In play, RunLoop advances the engine and
 * watches for a fullscreen change. Under automation, Execute passes a line to Run, which splits it
 * into words, checks them, acts on the input, engine or game, and returns an answer, before the
 * store is flushed. Quitting can come from the engine or from the quit command, and callers see
 * both through quit().
 */
#include "app/Session.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/FromChars.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/board/MainState.h"
#include "game/board/PlayMode.h"
#include "game/board/Settings.h"
#include "game/flow/Exit.h"
#include "game/flow/GameMode.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/StartGameScript.h"
#include "game/scenes/PanelCommand.h"
#include "game/scenes/SceneLoader.h"
#include "game/scenes/StateReport.h"
#include "platform/ads/HouseAds.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/net/ServerAddress.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/share/AndroidShare.h"
#include "platform/share/ClipboardShare.h"
#include "platform/share/RecordedShare.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#ifndef __EMSCRIPTEN__
#include "platform/net/HttpNetwork.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/WebNetwork.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebShare.h"
#include "platform/web/WebStore.h"
#endif

#ifndef TESSEL_ASSET_DIR
// A relative path, so this last fallback is looked up from the folder the program was started in.
#define TESSEL_ASSET_DIR "assets"
#endif

namespace app {

namespace {

// An installed game keeps its data in share/tessel beside the bin folder it runs from.
std::string InstalledAssets() {
    char* base = SDL_GetBasePath();
    // SDL may be unable to tell the folder; an empty result sends AssetRoot on to its next choice.
    if (!base)
        return {};
    const std::filesystem::path root = std::filesystem::path(base) / ".." / "share" / "tessel";
    // SDL hands over ownership of the string. The path above has already copied it, so it can be
    // freed here.
    SDL_free(base);
    std::error_code ec;
    // The error code overload reports a failed lookup as false instead of throwing, so an
    // unreadable folder just means no installed game.
    if (!std::filesystem::exists(root / "scenes" / "main.json", ec))
        return {};
    // Folds the ".." away by text alone: /opt/x/bin/../share/tessel becomes /opt/x/share/tessel.
    return root.lexically_normal().string();
}

// The first source that applies wins: the option, the environment, the installed folder, then the
// built-in path. Only the installed folder is checked here; the constructor tests whichever one
// comes back.
std::string AssetRoot(const Options& o) {
    if (o.assets)
        return *o.assets;
    if (const char* env = std::getenv("TESSEL_ASSETS"))
        return env;
    if (std::string installed = InstalledAssets(); !installed.empty())
        return installed;
    return TESSEL_ASSET_DIR;
}

// A seed of 0 means none was chosen, so the clock supplies one and runs differ. Give any other
// value to repeat a seed.
std::uint64_t Seed(const Options& o) {
    if (o.seed != 0)
        return o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The window's last fullscreen choice, 1 or 0 (a --fullscreen start alone does not change it).
constexpr std::string_view kFullscreenKey = "fullscreen";

// A screen's sides, as --size takes them.
constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 8192;

// One command stays short enough that the next one (quit among them) is read in time.
constexpr long kMaxStep = 1'000'000;

// Carriage return is included so that a line ending in CR LF still matches: getline leaves
// "quit\r", which is read as "quit".
constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    // With nothing but blanks, first is npos, and substr would throw on it.
    if (first == std::string_view::npos)
        return {};
    // For "  ab " first is 2 and the last non-blank is 3, so the length is 3 - 2 + 1 = 2.
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// One automation line split at blanks; each argument must be read whole.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, not copies: they hold only while the caller's text does.
    // After and RunKey rely on this to find their way back into the line.
    std::vector<std::string_view> words;
    for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;
         at = line.find_first_not_of(kBlanks, at)) {
        // The last word has no blank after it, so find_first_of gives npos and min turns that into
        // the line's end. In "step 5" the words span 0 to 4 and 5 to 6.
        const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The word is one number and nothing else; a real one is finite.
template <class T>
bool ReadWhole(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = engine::FromChars(word.data(), end, out);
    // Stopping short of the end is a refusal: "12x" parses as 12 but leaves the x unread. out may
    // have been written by then, so callers use it only after true.
    if (ec != std::errc() || p != end)
        return false;
    // Text such as "inf" or "nan" can parse as a floating-point value, and a screen position must
    // not be either.
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(out);
    return true;
}

bool ReadPoint(const std::vector<std::string_view>& words, engine::Vec2& p) {
    // The count is tested first, which keeps words[1] and words[2] within the vector.
    return words.size() == 3 && ReadWhole(words[1], p.x) && ReadWhole(words[2], p.y);
}

// What follows the command word (a file name may hold spaces).
std::string_view After(std::string_view line, std::string_view command) {
    // command must be a view into line itself, since the offset is the distance between their
    // pointers. For "screenshot my shot.png" it is 10, and trimming the rest leaves "my shot.png".
    return Trim(
        line.substr(static_cast<std::size_t>(command.data() + command.size() - line.data())));
}

}  // namespace

Session::Session(const Options& options, std::unique_ptr<engine::Network> network)
    : options_(options), network_(std::move(network)) {
#ifdef __GLIBC__
    // The workers decoding the sprites would each keep a heap of their own, as large as the
    // most it held, for the rest of the game: every thread shares one instead. Set before
    // any of them starts.
    mallopt(M_ARENA_MAX, 1);
#endif
    const std::string assets = AssetRoot(options_);
    // Tested before the store or a window is opened, so a wrong folder ends the start with one
    // message and nothing else done.
    if (!std::filesystem::exists(assets + "/scenes/main.json"))
        throw std::runtime_error(
            "game data not found in " + assets +
            " (build with `make`, or point --assets at the build's assets folder)");
    // Comes before the platform because the window reads its kept fullscreen choice from the
    // store, and MakeNetwork later reads the server address there.
    OpenStore();
    codec_ = std::make_unique<platform::SdlImageCodec>();
#ifdef __EMSCRIPTEN__
    web_ =
        std::make_unique<platform::WebPlatform>(options_.width, options_.height, options_.renderer);
    platform_ = web_.get();
    input_ = web_.get();
#else
    // Automation implies the headless platform even when that was not asked for. In the window
    // branch input_ stays null, and Run then answers with an error.
    if (options_.headless || options_.automation) {
        headless_ = std::make_unique<platform::HeadlessPlatform>(options_.width, options_.height);
        platform_ = headless_.get();
        input_ = headless_.get();
    } else {
        const bool fullscreen = options_.fullscreen || store_->GetInt(kFullscreenKey) != 0;
        window_ = std::make_unique<platform::SdlPlatform>(options_.width, options_.height,
                                                          fullscreen, options_.renderer);
        platform_ = window_.get();
        // Starts from what the window really has, so KeepFullscreen sees only later changes and a
        // --fullscreen start is not written to the store.
        keptFullscreen_ = window_->fullscreen();
    }
#endif
    // Needs the platform, whose kind decides the share service and whose renderer the adverts draw
    // with.
    MakeServices();
    engine_ = std::make_unique<engine::Engine>(
        *platform_, *store_, *codec_,
        engine::EngineConfig{assets, Seed(options_), options_.timeScale});
    // The engine gets bare pointers, while this session keeps ownership. The house adverts fill
    // two of the places, and the network may be null when there is no usable server address.
    engine_->SetServices({ads_.get(), share_.get(), ads_.get(), network_.get()});
    // A browser's page and a desktop window change size under the game, and automation's
    // `resize` changes the headless screen's.
    tessel::RegisterScenes(*engine_, {.fps = options_.fps,
                                      .demo = options_.demo,
                                      .demoSpeed = options_.demoSpeed,
                                      .refit = true});
    engine_->LoadScene(tessel::kLoadingScene);
}

// A memory store leaves sqlite_ null, which is how Execute knows there is no file to flush.
void Session::OpenStore() {
    if (options_.memoryStore) {
        store_ = std::make_unique<platform::MemoryStore>();
        return;
    }
#ifdef __EMSCRIPTEN__
    // The page keeps the file in IndexedDB: what is written is copied there.
    auto sqlite = std::make_unique<platform::SqliteStore>(
        options_.storePath ? *options_.storePath : platform::WebStore::kPath);
    // Taken before the move below empties the local pointer. WebStore then owns the object, so
    // this one must not be used beyond store_.
    sqlite_ = sqlite.get();
    store_ = std::make_unique<platform::WebStore>(std::move(sqlite));
#else
    auto sqlite = std::make_unique<platform::SqliteStore>(
        options_.storePath ? *options_.storePath : platform::SqliteStore::DefaultPath());
    // The object stays at the same address when store_ takes it over; sqlite_ only observes it.
    sqlite_ = sqlite.get();
    store_ = std::move(sqlite);
#endif
}

void Session::MakeNetwork() {
    // A network handed to the constructor wins, and the server option is then neither read nor
    // stored.
    if (network_)
        return;
#ifdef __EMSCRIPTEN__
    // The web app's own server is the leaderboard's.
    network_ = std::make_unique<platform::WebNetwork>();
#else
    constexpr std::string_view key = tessel::Leaderboard::kServerKey;
    // Stored first and read back below, so a new address and a kept one go through the same
    // parsing. If that yields none, network_ stays null.
    if (options_.server)
        store_->SetString(key, *options_.server);
    // A kept address that no longer reads as one (an edited store) is left unused.
    if (const auto address = platform::ParseServerAddress(store_->GetString(key)))
        network_ = std::make_unique<platform::HttpNetwork>(*address);
#endif
}

void Session::MakeServices() {
    MakeNetwork();
    ads_ = std::make_unique<platform::HouseAds>(options_.ads);
#ifndef __EMSCRIPTEN__
    // A card ready to open has its large shapes made ahead, so its first frame only copies.
    platform::SdlRenderer* drawn = headless_ ? &headless_->sdlRenderer()
                                   : window_ ? &window_->sdlRenderer()
                                             : nullptr;
    // The callback holds a bare renderer pointer. That works because ads_ is declared after both
    // platforms and so is destroyed before them.
    if (drawn)
        ads_->SetAhead([drawn](const engine::DrawList& list) { drawn->Prepare(list); });
#endif
    if (headless_) {
        auto recorded = std::make_unique<platform::RecordedShare>();
        // Kept beside the owning pointer because TakeShared needs the concrete type, which share_
        // no longer shows.
        recordedShare_ = recorded.get();
        share_ = std::move(recorded);
    } else {
#if defined(__EMSCRIPTEN__)
        auto web = std::make_unique<platform::WebShare>();
        webShare_ = web.get();
        share_ = std::move(web);
#elif defined(__ANDROID__)
        share_ = std::make_unique<platform::AndroidShare>();
#else
        share_ = std::make_unique<platform::ClipboardShare>();
#endif
    }
}

// After the engine, the members go in reverse order of declaration: services, then platform, then
// codec and store. Keep that in mind when moving fields in the header.
Session::~Session() {
    // The engine's scenes hold textures and voices of the platform: they go first.
    engine_.reset();
}

// Either limit ends the run, whichever is reached first; with neither set, only a quit does.
bool Session::Finished(long frames) const {
    if (options_.frames && frames >= *options_.frames)
        return true;
    // The small margin absorbs rounding: 0.1 added ten times gives 0.9999999999999999, which
    // should still count as a limit of 1 second.
    if (options_.seconds && engine_->time.realtime + 1e-9 >= *options_.seconds)
        return true;
    return false;
}

void Session::RunLoop() {
    long frames = 0;
    // Both tests come before the frame, so a limit of 0 frames runs none, and a quit asked for
    // during a frame takes effect after it.
    while (!engine_->quitRequested() && !Finished(frames)) {
        engine_->RunFrame();
        KeepFullscreen();
        ++frames;
    }
}

void Session::KeepFullscreen() {
    // Without a window there is no choice to keep. With one, the comparison spares the store a
    // write on every frame.
    if (!window_ || window_->fullscreen() == keptFullscreen_)
        return;
    keptFullscreen_ = window_->fullscreen();
    store_->SetInt(kFullscreenKey, keptFullscreen_ ? 1 : 0);
}

// Call it while the session still lives, after the last frame. Failure is thrown, so main reports
// it and exits with 1.
void Session::FinalScreenshot() {
    if (options_.screenshot && !platform_->renderer().Screenshot(*options_.screenshot))
        throw std::runtime_error("could not write the screenshot " + *options_.screenshot);
}

std::string Session::FrameStatsLine() const {
#ifdef __EMSCRIPTEN__
    return web_->frameStats().Summary() + "\nrenderer: " + web_->rendererChoice().reason;
#else
    if (headless_)
        return headless_->frameStats().Summary() + "\nrenderer: software, headless";
    // Outside the browser the constructor makes exactly one of the two platforms, so window_ is
    // set whenever headless_ is not.
    return window_->frameStats().Summary() + "\nrenderer: " + window_->rendererChoice().reason;
#endif
}

// A bot reads what a command did only once it is in the file, so a kill right after the
// answer keeps it; the game's own frames never wait so.
std::string Session::Execute(std::string_view line) {
    std::string answer = Run(line);
    // Flushes after refused commands too; a memory store has nothing to flush.
    if (sqlite_)
        sqlite_->Flush();
    return answer;
}

// Checks a command's arguments before acting on them, so a refused line changes nothing. Branches
// with an answer of their own return it; the others fall through to "ok" at the end.
std::string Session::Run(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty())
        return "error: empty command";
    if (!input_)
        return "error: automation needs the headless platform";
    platform::ScriptedInput& h = *input_;
    const std::string_view cmd = words.front();
    const bool bare = words.size() == 1;
    engine::Vec2 p;
    // input_ set without headless_ happens only in the browser, where the main loop owns the
    // frames.
    if (cmd == "step" && !headless_) {
        return "error: step runs frames only headless; here the browser runs them";
    } else if (cmd == "step") {
        long n = 0;
        // Zero is accepted and runs nothing. "2.5" is refused because reading a whole number stops
        // at the point.
        if (words.size() != 2 || !ReadWhole(words[1], n) || n < 0 || n > kMaxStep)
            return "error: step takes one whole number of frames, 0 to 1000000";
        // A quit during the steps ends them early, and the answer is still "ok".
        for (long i = 0; i < n && !engine_->quitRequested(); ++i)
            engine_->RunFrame();
    } else if (cmd == "press" || cmd == "move") {
        if (!ReadPoint(words, p))
            return "error: " + std::string(cmd) + " takes two finite numbers X Y (screen pixels)";
        if (cmd == "press")
            h.Press(p.x, p.y);
        else
            h.Move(p.x, p.y);
    } else if (cmd == "mode") {
        return RunMode(words);
    } else if (cmd == "type" || cmd == "key") {
        return RunKey(words);
    } else if (cmd == "resize") {
        return RunResize(words);
    } else if (cmd == "screenshot") {
        // Taken from the raw line rather than words[1], so spaces inside the path survive.
        const std::string path(After(line, cmd));
        if (path.empty())
            return "error: screenshot takes a file path";
        return platform_->renderer().Screenshot(path)
                   ? "ok"
                   : "error: could not write the screenshot " + path;
    } else if (cmd == "panel") {
        if (words.size() != 2)
            return "error: panel takes one name: levels, stats or none";
        if (!tessel::ShowPanel(*engine_, words[1]))
            return "error: no panel " + std::string(words[1]) +
                   " (levels, stats or none, in the game)";
    } else if (cmd == "exit") {
        // The scene control that holds the game covered, then lands on the title or game over.
        if (words.size() != 2 || (words[1] != "home" && words[1] != "gameover"))
            return "error: exit takes home or gameover";
        tessel::MainCanvas* canvas = tessel::MainCanvas::Main();
        // Both pointers are tested because the command can arrive while another scene is up.
        if (!canvas || !canvas->exitScript)
            return "error: exit needs the main scene";
        const bool home = words[1] == "home";
        // Home is the title's state: the control brings the title up under the wait's cover.
        if (home && canvas->startGameScript)
            canvas->startGameScript->SetActive(true);
        // StartWait gets true for home and false for gameover; the word check above leaves no
        // third case.
        canvas->exitScript->StartWait(home);
    } else if (cmd == "release" || cmd == "back" || cmd == "background" || cmd == "foreground" ||
               cmd == "state" || cmd == "run" || cmd == "quit") {
        // Extra words are refused rather than ignored: "quit now" does not quit.
        if (!bare)
            return "error: " + std::string(cmd) + " takes no arguments";
        return RunBare(cmd);
    } else {
        return "error: unknown command: " + std::string(Trim(line));
    }
    return "ok";
}

std::string Session::RunKey(const std::vector<std::string_view>& words) {
    if (words.front() == "type") {
        if (words.size() < 2)
            return "error: type takes the text to type";
        // The text as written, spaces inside it kept.
        const std::string_view first = words[1], last = words.back();
        // Spans from the start of the first text word to the end of the last, both views into one
        // line. In "type ab  cd" that is 5 to 11, six characters with both inner spaces; blanks
        // around the text are dropped.
        input_->Type(std::string_view(
            first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())));
        return "ok";
    }
    if (words.size() != 2 || (words[1] != "backspace" && words[1] != "enter"))
        return "error: key takes backspace or enter";
    // The two keys travel as control characters through the same call as typed text.
    input_->Type(words[1] == "backspace" ? "\b" : "\n");
    return "ok";
}

// The screen at another size, as a window resized: the game fits it as a fresh start would.
std::string Session::RunResize(const std::vector<std::string_view>& words) {
    int w = 0, h = 0;
    // The count comes first so the later words exist. Both bounds are inclusive: 64 and 8192 pass,
    // 63 and 8193 do not.
    if (words.size() != 3 || !ReadWhole(words[1], w) || !ReadWhole(words[2], h) ||
        w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
        return "error: resize takes W H, each a whole number from 64 to 8192";
#ifdef __EMSCRIPTEN__
    web_->Resize(w, h);
#else
    // headless_ is set here: outside the browser, Run gets past its input_ test only with the
    // headless platform.
    if (!headless_->Resize(w, h))
        return "error: could not make a screen of " + std::to_string(w) + "x" + std::to_string(h) +
               " (SDL: " + SDL_GetError() + ")";
#endif
    return "ok";
}

// Works out the whole mode first and touches the game only in Start at the end, so any refusal
// before it leaves the current game as it was.
std::string Session::RunMode(const std::vector<std::string_view>& words) {
    constexpr const char* kUsage = "error: mode takes normal, daily [YYYYMMDD] or challenge N";
    tessel::ModeKind kind{};
    if (words.size() < 2 || words.size() > 3 || !tessel::ModeKindFromString(words[1], kind))
        return kUsage;
    tessel::GameMode* gameMode = tessel::GameMode::Main();
    // A GameMode may exist while its scene is not yet the active one; starting then is refused as
    // still loading.
    if (gameMode == nullptr || !engine_->activeScene() ||
        &gameMode->node().scene() != engine_->activeScene())
        return "error: the game is still loading";
    // Normal needs nothing more than this default value; the other two kinds replace it.
    tessel::PlayMode next;
    if (kind == tessel::ModeKind::Normal) {
        if (words.size() != 2)
            return kUsage;
    } else if (kind == tessel::ModeKind::Daily) {
        // Today is the default, overwritten only by a third word. That word must be a number and
        // also a real date, so 20230230 is refused.
        int date = gameMode->today();
        if (words.size() == 3 && (!ReadWhole(words[2], date) || !tessel::IsDate(date)))
            return "error: the day is written YYYYMMDD, a real calendar day";
        next = gameMode->Daily(date);
    } else {
        int level = 0;
        if (words.size() != 3 || !ReadWhole(words[2], level) || level < 1 ||
            level > gameMode->LevelCount())
            return "error: challenge takes a level from 1 to " +
                   std::to_string(gameMode->LevelCount());
        // A second, tighter limit than the level count: with 50 levels and 7 open, 51 fails above,
        // 8 is refused here as locked, and 7 goes on.
        const int open = tessel::Settings::GetMaxLevel();
        if (level > open)
            return "error: challenge " + std::to_string(level) + " is locked (levels 1 to " +
                   std::to_string(open) + " are open)";
        next = gameMode->Challenge(level);
    }
    // Start answers with an empty string on success and otherwise with the reason, which is passed
    // on to the client.
    const std::string why = gameMode->Start(next);
    return why.empty() ? "ok" : "error: " + why;
}

std::vector<std::string> Session::TakeShared() {
    // Set only when headless. With a plain window nothing is recorded, and the result is an empty
    // list.
    if (recordedShare_)
        return recordedShare_->TakeShared();
#ifdef __EMSCRIPTEN__
    if (webShare_)
        return webShare_->TakeShared();
#endif
    return {};
}

// Run has already matched the name and refused arguments, so no unknown command is handled here.
std::string Session::RunBare(std::string_view cmd) {
    platform::ScriptedInput& h = *input_;
    if (cmd == "release") {
        h.Release();
    } else if (cmd == "back") {
        h.Back();
    } else if (cmd == "background") {
        h.Background();
    } else if (cmd == "foreground") {
        h.Foreground();
    } else if (cmd == "state") {
        // The game describes itself first; the session then adds what only the platform and
        // services know.
        nlohmann::json state = tessel::DescribeState(*engine_);
        state["sounds"] = h.TakePlayed();
        state["ads"] = {{"banner", ads_->bannerShown()},
                        {"bannerRequests", ads_->bannerRequests()},
                        {"interstitialsShown", ads_->interstitialsShown()},
                        {"interstitial", ads_->cardShown()}};
        // The advert's card lies above every screen of the game and takes every tap.
        if (ads_->cardShown()) {
            // The panels beneath stay listed with the card added last, while the buttons are
            // emptied because none of them can be reached.
            state["panels"].push_back("interstitial");
            state["buttons"] = nlohmann::json::array();
        }
        state["opened"] = h.TakeOpened();
        // Reading hands the texts over: a second state command no longer lists those the first one
        // reported.
        state["shared"] = TakeShared();
        // Dumped without indentation, so the answer stays on one line as clients expect.
        return state.dump();
    } else if (cmd == "run") {
        return RunOfGame();
    } else if (cmd == "quit") {
        // Only marks the wish. The answer is still returned, and the caller's loop ends at its
        // next look at quit().
        quit_ = true;
    }
    return "ok";
}

// The refusals go from general to specific, so the client hears the first reason that applies:
// loading, tutorial, normal game, then a run that was lost.
std::string Session::RunOfGame() const {
    const tessel::GameMode* gameMode = tessel::GameMode::Main();
    if (gameMode == nullptr || !engine_->activeScene() ||
        &gameMode->node().scene() != engine_->activeScene())
        return "error: the game is still loading";
    if (tessel::MainState::typePlay == tessel::MainState::TypePlay::Tutorial)
        return "error: the tutorial has no run; daily and challenge games keep one";
    if (!gameMode->mode.Seeded())
        return "error: a normal game has no run; daily and challenge games keep one";
    // Even a seeded game may lack its run after a restore, so this must be tested before it is
    // dereferenced below.
    if (!gameMode->run())
        return "error: this game was restored without its run (saved without one, or damaged)";
    return tessel::rules::FormatRun(*gameMode->run());
}

}  // namespace app
