#include "game/flow/GameMode.h"

#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "game/board/ColorControl.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/SaveText.h"
#include "game/board/Settings.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/fx/MainAudio.h"
#include "game/fx/Notice.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace tessel {

namespace {

// Before each mode kept its own game, the running game of any mode was the one under
// "continuedata", its mode beside it under this key.
constexpr const char* kOldModeKey = "continuemode";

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
    return {ModeKind::Daily, DailySeed(yyyymmdd), 0, 0, yyyymmdd};
}

PlayMode GameMode::Challenge(int level) const {
    if (level < 1 || level > LevelCount())
        return {};
    return {ModeKind::Challenge, ChallengeSeed(level), level,
            std::max(1, targets[static_cast<std::size_t>(level - 1)])};
}

int GameMode::DealCount() const {
    const MainObjControl* objects = MainObjControl::Instant();
    return objects != nullptr && objects->gamePlay != nullptr ? objects->gamePlay->game().dealCount
                                                              : 0;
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

void GameMode::RecordMove(const rules::Move& move, int score) {
    if (!IsNormalPlay() || !run_)
        return;
    run_->moves.push_back(move);
    run_->score = score;
}

// A new daily or challenge game starts its run from its seed.
void GameMode::BeginRun() {
    run_.reset();
    if (!mode.Seeded())
        return;
    rules::Run run;
    run.mode = mode.kind;
    run.day = mode.kind == ModeKind::Daily ? mode.date : 0;
    run.level = mode.kind == ModeKind::Challenge ? mode.level : 0;
    run.seed = mode.seed;
    run_ = std::move(run);
}

// A restored game goes on with the run kept beside it; one that does not fit its mode is lost
// rather than trusted.
void GameMode::ReadRun() {
    run_.reset();
    if (!mode.Seeded())
        return;
    rules::RunRead read = rules::ReadRun(Settings::ReadString(Keys().run));
    if (read.run && read.run->mode == mode.kind && read.run->seed == mode.seed &&
        read.run->level == (mode.kind == ModeKind::Challenge ? mode.level : 0))
        run_ = std::move(read.run);
}

void GameMode::ResumeLast() {
    MoveOldSave();
    const int kind = Settings::ReadInt(kPlayModeKey);
    mode = {};
    if (kind == static_cast<int>(ModeKind::Daily))
        mode = SavedMode(ModeKind::Daily);
    else if (kind == static_cast<int>(ModeKind::Challenge))
        mode = SavedMode(ModeKind::Challenge);
}

// A store of an older game keeps a daily or challenge game under the normal game's keys: it
// moves to its mode's own keys, once, so no game is lost and none restored as another.
void GameMode::MoveOldSave() {
    if (Settings::HasKey(kPlayModeKey))
        return;
    const int kind = Settings::ReadInt(kOldModeKey);
    if (kind != static_cast<int>(ModeKind::Daily) && kind != static_cast<int>(ModeKind::Challenge))
        return;
    const SaveKeys from = SaveKeys::For(ModeKind::Normal);
    // No game waits: the start is a fresh normal game, as it always was.
    if (Settings::ReadInt(from.flag) == 0)
        return;
    const SaveKeys to = SaveKeys::For(static_cast<ModeKind>(kind));
    Settings::SetMany({{to.text, Settings::ReadString(from.text)},
                       {to.flag, Settings::ReadInt(from.flag)},
                       {to.seed, Settings::ReadInt(from.seed)},
                       {to.level, Settings::ReadInt(from.level)},
                       {to.deal, Settings::ReadInt(from.deal)},
                       {to.streak, Settings::ReadInt(from.streak)},
                       {from.flag, 0},
                       {kOldModeKey, 0},
                       {kPlayModeKey, kind}});
}

// A value a damaged store gives that no game of ours writes names no mode.
PlayMode GameMode::SavedMode(ModeKind kind) const {
    const SaveKeys keys = SaveKeys::For(kind);
    if (kind == ModeKind::Challenge)
        return Challenge(Settings::ReadInt(keys.level));
    if (kind != ModeKind::Daily)
        return {};
    const int seed = Settings::ReadInt(keys.seed, -1);
    if (seed < 0)
        return {};
    const int date = Settings::ReadInt(keys.date);
    const bool dateFits = IsDate(date) && DailySeed(date) == static_cast<std::uint32_t>(seed);
    return {ModeKind::Daily, static_cast<std::uint32_t>(seed), 0, 0, dateFits ? date : 0};
}

bool GameMode::HasSave() const {
    if (mode.kind == ModeKind::Normal)
        return Settings::GetContinue() != 0;
    return Settings::ReadInt(Keys().flag) != 0 && SavedMode(mode.kind) == mode;
}

void GameMode::ClearSave() {
    if (main == nullptr || main->mode.kind == ModeKind::Normal) {
        Settings::SetContinue(0);
        return;
    }
    Settings::SetMany({{main->Keys().flag, 0}});
}

void GameMode::NewGame() {
    savedDeals_ = 0;
    streak = 0;
    ended_ = false;
    passed_ = false;
    BeginRun();
    if (!IsNormalPlay())
        return;
    // Another day's or level's game kept under this mode's keys gives way to this one: it
    // counts as played, as a game thrown away does.
    std::vector<engine::KeyValue> values;
    if (const int kept = KeptScore(mode.kind); kept > 0)
        values = ModeStats::AfterGame(mode.kind, ModeStats::Read(mode.kind), kept);
    // The game on the board becomes this one before its first deal.
    for (engine::KeyValue& v : SavedModeValues(0))
        values.push_back(std::move(v));
    values.push_back({Keys().flag, 0});
    Settings::SetMany(values);
}

void GameMode::ReadSaved() {
    const SaveKeys keys = Keys();
    savedDeals_ = std::max(0, Settings::ReadInt(keys.deal));
    streak = std::max(0, Settings::ReadInt(keys.streak));
    ended_ = false;
    passed_ = false;
    ReadRun();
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
    // The game left and the game come back to reach the store in one write.
    Settings::Batch batch;
    // The deal of the day or the level started again from itself is played from its start,
    // and the tutorial's practice game is never kept; any other change keeps the game on the
    // board for its mode (the normal game's too).
    const InGameScript* panel = Panel();
    if ((next.Seeded() && next == mode) || (panel && panel->practice)) {
        GiveUp();
        ClearSave();
    } else {
        SaveNow();
    }
    objects.gamePlay->ClearTable();
    mode = next;
    MainCanvas::Main()->Reset(true);
    return {};
}

std::vector<engine::KeyValue> GameMode::SavedModeValues() const {
    return SavedModeValues(DealCount());
}

std::vector<engine::KeyValue> GameMode::SavedModeValues(int deals) const {
    const SaveKeys keys = Keys();
    std::vector<engine::KeyValue> values{{kPlayModeKey, static_cast<int>(mode.kind)},
                                         {keys.seed, static_cast<int>(mode.seed)},
                                         {keys.level, mode.level},
                                         {keys.date, mode.date},
                                         {keys.deal, deals},
                                         {keys.streak, streak}};
    if (mode.Seeded())
        values.push_back({keys.run, run_ ? rules::FormatRun(*run_) : std::string()});
    if (mode.kind == ModeKind::Normal)
        values.push_back({kOldModeKey, 0});
    return values;
}

std::vector<engine::KeyValue> GameMode::SavedGameValues() const {
    const MainObjControl& objects = *MainObjControl::Instant();
    const SaveKeys keys = Keys();
    // The text first and then the flag, as every save of the game writes them.
    std::vector<engine::KeyValue> values{{keys.text, objects.gamePlay->SaveData()},
                                         {keys.flag, 1},
                                         {keys.colors, objects.gamePlay->SaveColors()}};
    for (engine::KeyValue& v : SavedModeValues())
        values.push_back(std::move(v));
    // The best may lag the score while it counts up; a restore never shows it below the score.
    const InGameScript& panel = *MainCanvas::Main()->inGameScript;
    const std::string bestKey = BestKey(mode);
    if (!panel.practice && panel.scoreInt > Settings::ReadInt(bestKey))
        values.push_back({bestKey, panel.scoreInt, engine::Write::Raise});
    return values;
}

void GameMode::SaveNow() {
    std::vector<engine::KeyValue> values;
    const MainObjControl* objects = MainObjControl::Instant();
    if (IsPlaying() && IsNormalPlay() && objects != nullptr && objects->grid != nullptr)
        values = SavedGameValues();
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
    // A game kept while another mode is played is still in play.
    if (const int score = mode.kind == kind ? RunningScore() : KeptScore(kind); score > 0) {
        s.played = AddCapped(s.played, 1);
        s.totalScore = AddCapped(s.totalScore, score);
        s.best = std::max(s.best, score);
    }
    return s;
}

int GameMode::KeptScore(ModeKind kind) const {
    const SaveKeys keys = SaveKeys::For(kind);
    const MainObjControl* objects = MainObjControl::Instant();
    if (Settings::ReadInt(keys.flag) == 0 || !objects || !objects->grid || !objects->colorControl)
        return 0;
    const Grid& grid = *objects->grid;
    const std::optional<SavedGame> game =
        ParseSaveText(Settings::ReadString(keys.text), grid.numberRow, grid.numberCol,
                      static_cast<int>(objects->colorControl->sprites.size()));
    return game ? game->score : 0;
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
