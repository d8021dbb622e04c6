#include "game/flow/GameMode.h"

#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "game/board/Grid.h"
#include "game/board/Settings.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainAudio.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/MainState.h"
#include "game/fx/Notice.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace tessel {

namespace {

// Stored beside "continuedata" and written in the same transaction as the saved game.
constexpr const char* kModeKey = "continuemode";
constexpr const char* kSeedKey = "continueseed";
constexpr const char* kLevelKey = "continuelevel";
constexpr const char* kDealKey = "continuedeal";
constexpr const char* kStreakKey = "continuestreak";

bool IsPlaying() {
    return MainState::state == MainState::State::Ingame ||
           MainState::state == MainState::State::Pause;
}

bool IsNormalPlay() {
    return MainState::typePlay == MainState::TypePlay::Normal;
}

InGameScript* Panel() {
    MainCanvas* canvas = MainCanvas::Main();
    return canvas ? canvas->inGameScript : nullptr;
}

// Sums stop at the largest int rather than wrapping round.
int AddCapped(int a, int b) {
    return a > INT_MAX - b ? INT_MAX : a + b;
}

}  // namespace

GameMode::~GameMode() {
    if (main == this)
        main = nullptr;
}

void GameMode::Awake() {
    main = this;
}

PlayMode GameMode::Daily(int yyyymmdd) const {
    return {ModeKind::Daily, DailySeed(yyyymmdd), 0, 0};
}

PlayMode GameMode::Challenge(int level) const {
    if (level < 1 || level > LevelCount())
        return {};
    return {ModeKind::Challenge, ChallengeSeed(level), level,
            std::max(1, targets[static_cast<std::size_t>(level - 1)])};
}

engine::Random& GameMode::Draws(engine::Random& normal) {
    if (main == nullptr || !main->mode.Seeded())
        return normal;
    return main->draws_;
}

void GameMode::BeginDeal() {
    if (mode.Seeded())
        draws_.Seed(DealSeed(mode.seed, dealCount));
    ++dealCount;
}

void GameMode::DealDone() {
    RequestSave();
}

void GameMode::MoveCommitted(int lines, int score) {
    if (!IsNormalPlay())
        return;
    streak = lines > 0 ? streak + 1 : 0;
    Hold(ModeStats::AfterMove(mode.kind, ModeStats::Read(mode.kind), lines, streak));
    CheckTarget(score);
    if (!IsPlaying())
        GameEnded(score);
    RequestSave();
}

void GameMode::NewGame() {
    dealCount = 0;
    streak = 0;
    ended_ = false;
    passed_ = false;
    if (IsNormalPlay())
        Settings::SetMany(SavedModeValues());
}

// A value a damaged store gives that no game of ours writes leaves a normal game.
void GameMode::ReadSaved() {
    mode = {};
    const int kind = Settings::ReadInt(kModeKey);
    const int seed = Settings::ReadInt(kSeedKey);
    if (kind == static_cast<int>(ModeKind::Daily) && seed >= 0)
        mode = {ModeKind::Daily, static_cast<std::uint32_t>(seed), 0, 0};
    else if (kind == static_cast<int>(ModeKind::Challenge))
        mode = Challenge(Settings::ReadInt(kLevelKey));
    dealCount = std::max(0, Settings::ReadInt(kDealKey));
    streak = std::max(0, Settings::ReadInt(kStreakKey));
    ended_ = false;
    passed_ = false;
}

void GameMode::Restored(bool restored) {
    InGameScript* panel = Panel();
    if (panel)
        panel->FollowMode();
    if (!restored) {
        NewGame();
        return;
    }
    // A game saved past its target was acknowledged when it got there.
    passed_ = mode.kind == ModeKind::Challenge && panel && panel->scoreInt >= mode.target;
    // A restored game in which nothing fits has just ended.
    if (!IsPlaying())
        GameEnded(MainCanvas::Main()->inGameScript->scoreInt);
    SaveNow();
}

std::string GameMode::Start(const PlayMode& next) {
    if (!IsNormalPlay())
        return "the tutorial is running; modes start after it";
    using S = MainState::State;
    const S s = MainState::state;
    // While a game ends, the board turns gray and the camera glides out: the next game waits
    // for the game-over screen, as try again does.
    if (s == S::Waiting)
        return "the game is ending; wait for the game-over screen";
    if (s != S::Ingame && s != S::Pause && s != S::GameOver)
        return "no game is running";
    MainObjControl& objects = *MainObjControl::Instant();
    if (objects.planeViewCrt->state == PlaneView::State::Drag)
        return "a piece is being dragged; release it first";
    objects.grid->SetAllBlock();
    objects.nextViewerCtr->SetAllBlock();
    objects.planeViewCrt->SetAllBlock();
    objects.helpCtr->HideAllBlock();
    GiveUp();
    Settings::SetContinue(0);
    mode = next;
    MainCanvas::Main()->Reset(true);
    return {};
}

std::vector<engine::KeyValue> GameMode::SavedModeValues() const {
    return {{kModeKey, static_cast<int>(mode.kind)},
            {kSeedKey, static_cast<int>(mode.seed)},
            {kLevelKey, mode.level},
            {kDealKey, dealCount},
            {kStreakKey, streak}};
}

void GameMode::SaveNow() {
    std::vector<engine::KeyValue> values;
    const MainObjControl* objects = MainObjControl::Instant();
    if (IsPlaying() && IsNormalPlay() && objects != nullptr && objects->grid != nullptr) {
        // The text first and then the flag, as every save of the game writes them.
        values = {{"continuedata", objects->grid->SaveData()}, {"continue", 1}};
        for (engine::KeyValue& v : SavedModeValues())
            values.push_back(std::move(v));
    }
    for (engine::KeyValue& v : held_)
        values.push_back(std::move(v));
    held_.clear();
    if (!values.empty())
        Settings::SetMany(values);
}

// After this frame is drawn: the player sees the move before the store takes it.
void GameMode::RequestSave() {
    if (saveWanted_)
        return;
    saveWanted_ = true;
    StartTask(SaveAtEndOfFrame());
}

engine::Task GameMode::SaveAtEndOfFrame() {
    co_await engine::EndOfFrame();
    saveWanted_ = false;
    SaveNow();
}

int GameMode::RunningScore() const {
    const InGameScript* panel = Panel();
    if (ended_ || !IsPlaying() || !IsNormalPlay() || !panel || panel->practice)
        return 0;
    return panel->scoreInt;
}

ModeStats GameMode::Stats(ModeKind kind) const {
    ModeStats s = ModeStats::Read(kind);
    const InGameScript* panel = Panel();
    // The crown's best is the best of its mode, whether or not a game of it has ended.
    if (panel && panel->BestOf().kind == kind && !panel->practice)
        s.best = std::max(s.best, panel->bestInt);
    if (kind == ModeKind::Normal)
        s.best = std::max(s.best, Settings::ReadInt("best"));
    if (const int score = RunningScore(); score > 0 && mode.kind == kind) {
        s.played = AddCapped(s.played, 1);
        s.totalScore = AddCapped(s.totalScore, score);
        s.best = std::max(s.best, score);
    }
    return s;
}

// A game thrown away for another counts as played, as one that ended would.
void GameMode::GiveUp() {
    const int score = RunningScore();
    if (score <= 0)
        return;
    ended_ = true;
    Settings::SetMany(ModeStats::AfterGame(mode.kind, ModeStats::Read(mode.kind), score));
}

void GameMode::GameEnded(int score) {
    if (ended_)
        return;
    ended_ = true;
    Hold(ModeStats::AfterGame(mode.kind, ModeStats::Read(mode.kind), score));
}

// Reaching the target opens the next level; the stars follow the score while it climbs.
void GameMode::CheckTarget(int score) {
    if (mode.kind != ModeKind::Challenge || score < mode.target)
        return;
    const int stars = StarsFor(score, mode.target, starShares);
    const int maxLevel = Settings::GetMaxLevel();
    const bool doneBefore = mode.level < maxLevel;
    const int oldStars = doneBefore ? Settings::GetStar(mode.level) : 0;
    std::vector<engine::KeyValue> values;
    if (stars > oldStars)
        values.push_back({"star" + std::to_string(mode.level), stars});
    if (mode.level + 1 > maxLevel)
        values.push_back({"maxlevel", mode.level + 1});
    Hold(std::move(values));
    if (!passed_) {
        passed_ = true;
        AcknowledgePass();
    }
}

// Once a game: the player hears and reads that the level is done.
void GameMode::AcknowledgePass() const {
    if (MainAudio* audio = MainAudio::Main())
        audio->PlaySound(TypeAudio::SounReady);
    MainCanvas* canvas = MainCanvas::Main();
    if (!canvas || !canvas->notice)
        return;
    canvas->notice->Show(mode.level < LevelCount()
                             ? "Target reached \u00b7 level " + std::to_string(mode.level + 1) +
                                   " open"
                             : std::string("Target reached \u00b7 every level done"));
}

int GameMode::Stars(int score) const {
    return mode.kind == ModeKind::Challenge ? StarsFor(score, mode.target, starShares) : 0;
}

void GameMode::Hold(std::vector<engine::KeyValue> values) {
    for (engine::KeyValue& v : values)
        held_.push_back(std::move(v));
}

}  // namespace tessel
