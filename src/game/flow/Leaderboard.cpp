/*
 * Finished runs wait in a queue mirrored in the settings store and go out one request at a time,
 * with Update as the pump: it takes a run that just ended, passes a completed answer to Handle,
 * then lets Next start another request when none is in flight. Next registers the player first
 * when no id and token are stored, otherwise submits the front run, and fetches a day's board only
 * when no run can go. Submitted removes a run only once the server has accepted or refused it;
 * other failures leave it queued and hold sending back until Kick. Awake must come first, since it
 * fills the server, name and queue the other methods read.
 */
#include "game/flow/Leaderboard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/flow/GameMode.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/NameScript.h"
#include "game/flow/PlayerName.h"
#include "game/rules/Run.h"

namespace tessel {

namespace {

using nlohmann::json;

// The value is read as long long so that one beyond int fails the range check instead of being
// narrowed: with lowest 1, both 0 and 3000000000 give nothing. A number written as 5.0 counts as a
// real in the JSON library and is rejected too.
std::optional<int> IntOf(const json& j, const char* key, int lowest) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        return std::nullopt;
    const auto v = it->get<long long>();
    if (v < lowest || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

// Whole numbers pass as well as fractions, so 12 and 12.5 are both read.
std::optional<double> RealOf(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()))
        return std::nullopt;
    return it->get<double>();
}

// A name from the server is shown as our font can draw it: printable ASCII, at most the
// length a name may have.
std::string Printable(const json& j) {
    const auto it = j.find("name");
    if (it == j.end() || !it->is_string())
        return {};
    std::string name;
    // Other bytes are dropped, not replaced, so a UTF-8 "Zoé" becomes "Zo". The length limit
    // counts kept characters only.
    for (char c : it->get<std::string>())
        if (c >= 0x20 && c < 0x7f && name.size() < kNameMaxLength)
            name += c;
    return name;
}

// Ids go into a query and tokens into a header: only characters that need no escaping.
bool SafeWord(const std::string& s, std::size_t longest, std::string_view extra) {
    return !s.empty() && s.size() <= longest && std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || extra.find(c) != std::string_view::npos;
    });
}

// A missing key and a value of another type both give an empty string, which SafeWord then
// rejects.
std::string StringOf(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The search resumes after the inserted text, so a replacement that contains the searched word
// cannot make the loop run forever.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool Accepted(int status) {
    return status >= 200 && status < 300;
}

// The codes the leaderboard refuses a run with; anything else (no answer, too many runs, a
// server in trouble, an address that is not the leaderboard's) keeps it for later.
bool Refused(int status) {
    return status == 400 || status == 403 || status == 413 || status == 422;
}

}  // namespace

// Parsing runs with exceptions off: malformed text comes back as a discarded value and ends as
// nullopt. A rank beyond the number of players, such as 5 of 3, voids the whole answer.
std::optional<RankAnswer> ParseRankAnswer(std::string_view body) {
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    const auto score = IntOf(j, "score", 0);
    const auto rank = IntOf(j, "rank", 1);
    const auto of = IntOf(j, "of", 1);
    const auto percentile = RealOf(j, "percentile");
    if (!score || !rank || !of || !percentile || *rank > *of)
        return std::nullopt;
    return RankAnswer{*score, *rank, *of, *percentile};
}

std::optional<BoardAnswer> ParseBoardAnswer(std::string_view body) {
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    const auto count = IntOf(j, "count", 0);
    const auto top = j.find("top");
    if (!count || top == j.end() || !top->is_array())
        return std::nullopt;
    BoardAnswer board{*count, {}, std::nullopt};
    // One bad row voids the whole board, so a list with silent gaps is never returned.
    for (const json& row : *top) {
        if (!row.is_object())
            return std::nullopt;
        const auto rank = IntOf(row, "rank", 1);
        const auto score = IntOf(row, "score", 0);
        if (!rank || !score)
            return std::nullopt;
        board.top.push_back({*rank, Printable(row), *score});
    }
    // The player's own row is optional: if it is missing or malformed, the board is still returned
    // without it.
    if (const auto player = j.find("player"); player != j.end() && player->is_object()) {
        const auto rank = IntOf(*player, "rank", 1);
        const auto score = IntOf(*player, "score", 0);
        if (rank && score)
            board.player = BoardRow{*rank, {}, *score};
    }
    return board;
}

// Integer division rounded up: rank 7 of 200 gives (700 + 199) / 200 = 4, where the exact share is
// 3.5. The long long factor keeps the product from overflowing, and the clamp covers a rank
// outside 1 to of.
int TopPercent(int rank, int of) {
    if (of <= 0)
        return 100;
    const long long share = (100LL * rank + of - 1) / of;
    return static_cast<int>(std::clamp<long long>(share, 1, 100));
}

Leaderboard::~Leaderboard() {
    // If another instance has taken over main since, its pointer must survive this one's
    // destruction.
    if (main == this)
        main = nullptr;
}

void Leaderboard::Awake() {
    main = this;
    net_ = engine().network();
    // Without a network the server stays empty, which makes CanSend and WantsName false, so runs
    // are only stored.
    server_ = net_ ? net_->Server() : std::string();
    name_ = Settings::ReadString(kNameKey);
    const std::string kept = Settings::ReadString(kQueueKey);
    queue_ = RunQueue::Parse(kept);
    // A damaged entry is dropped from the store too, not read again at every start.
    if (!kept.empty() && queue_.Text() != kept)
        KeepQueue();
}

void Leaderboard::Start() {
    Kick();
}

void Leaderboard::Update() {
    if (runWanted_)
        TakeRun();
    if (job_ != Job::None) {
        if (std::optional<engine::NetAnswer> answer = net_->Take(ticket_))
            Handle(*answer);
    }
    // Handle clears job_, so the request that follows an answer can start in the same frame.
    if (job_ == Job::None)
        Next();
    // The line is rebuilt after the steps above, so it already reflects what they changed in this
    // frame.
    if (lineDirty_) {
        lineDirty_ = false;
        line_ = LineNow();
    }
    // The name is asked for once the game-over screen is up, never over its sequence.
    if (MainState::state == MainState::State::GameOver && WantsName())
        if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->nameScript) {
            // The flag is stored before the panel opens, which turns WantsName false and keeps
            // this from opening the panel again next frame, even if the player closes it without a
            // name.
            NameAsked();
            canvas->nameScript->Open();
        }
}

// The game ends inside the drop that ended it, before that drop is written into the run: the
// run is taken once the frame's handlers are through.
void Leaderboard::GameEnded() {
    lineDirty_ = true;
    const GameMode* gameMode = GameMode::Main();
    if (!gameMode || !gameMode->mode.Seeded())
        return;
    runWanted_ = true;
    // Clearing this keeps the answer to an earlier run, perhaps still in flight, from being taken
    // for the answer to the game that just ended.
    awaited_.clear();
    awaitedDaily_ = gameMode->mode.kind == ModeKind::Daily;
    outcome_ = Outcome::Waiting;
}

void Leaderboard::TakeRun() {
    lineDirty_ = true;
    runWanted_ = false;
    const GameMode* gameMode = GameMode::Main();
    // The run goes through the text overload, which queues it. With no run to take, the outcome
    // returns to None, so the line stays empty instead of waiting for an answer that cannot come.
    if (gameMode && gameMode->run())
        GameEnded(rules::FormatRun(*gameMode->run()), awaitedDaily_);
    else
        outcome_ = Outcome::None;
}

void Leaderboard::GameEnded(std::string_view run, bool daily) {
    lineDirty_ = true;
    if (!queue_.Add(run))
        return;
    KeepQueue();
    // The queue's own text is kept, because Submitted recognises this run by comparing it with the
    // text taken from the queue's front.
    awaited_ = queue_.Back();
    awaitedDaily_ = daily;
    outcome_ = Outcome::Waiting;
    Kick();
}

std::string Leaderboard::LineNow() const {
    if (!awaitedDaily_ || outcome_ == Outcome::None)
        return {};
    switch (outcome_) {
        // Ranked is set only right after last_ received a parsed answer, and last_ is never
        // cleared, so it holds a value here.
        case Outcome::Ranked: {
            std::string line = rankFormat;
            // For rank 7 of 200, a percentile of 3.5 is rounded up to 4; a percentile of 0 lies
            // outside 1 to 100, so TopPercent supplies the 4 instead.
            ReplaceAll(line, "{rank}", std::to_string(last_->rank));
            ReplaceAll(line, "{of}", std::to_string(last_->of));
            // The server's own share when it gives a sound one.
            const double top = last_->percentile >= 1 && last_->percentile <= 100
                                   ? std::ceil(last_->percentile)
                                   : TopPercent(last_->rank, last_->of);
            ReplaceAll(line, "{top}", std::to_string(static_cast<int>(top)));
            return line;
        }
        case Outcome::Rejected:
            return rejectedText;
        case Outcome::Waiting:
            // An empty line means the answer can still come; without a name or server, or after a
            // failure, the text says the run is unsent.
            return CanSend() && !halted_ ? std::string() : notSentText;
        case Outcome::None:
            break;
    }
    return {};
}

bool Leaderboard::SetName(std::string_view typed) {
    lineDirty_ = true;
    const std::optional<std::string> name = CleanName(typed);
    if (!name)
        return false;
    // Dropping the id and token in the same write as the new name makes HasPlayer false, so Next
    // registers again before it submits. Entering the same name again keeps the player.
    if (*name != name_) {
        name_ = *name;
        Settings::SetMany({{std::string(kNameKey), *name},
                           {std::string(kPlayerKey), std::string()},
                           {std::string(kTokenKey), std::string()}});
    }
    Kick();
    return true;
}

bool Leaderboard::WantsName() const {
    return !queue_.Empty() && !Server().empty() && Name().empty() &&
           Settings::ReadInt(kAskedKey) == 0;
}

void Leaderboard::NameAsked() {
    Settings::SetMany({{std::string(kAskedKey), 1}});
}

// This only notes the wish; Next sends the request once no job runs and no run is ready to go.
// With no server the state is Failed at once, so a caller does not wait for an answer.
void Leaderboard::FetchBoard(int yyyymmdd) {
    boardDate_ = yyyymmdd;
    board_ = {};
    const bool reachable = net_ && !Server().empty();
    boardWanted_ = reachable;
    boardState_ = reachable ? BoardState::Loading : BoardState::Failed;
}

// Lifts the hold after a failure and allows one new registration after a 401.
void Leaderboard::Kick() {
    lineDirty_ = true;
    halted_ = false;
    registeredAgain_ = false;
}

bool Leaderboard::HasPlayer() const {
    return !Settings::ReadString(kPlayerKey).empty() && !Settings::ReadString(kTokenKey).empty();
}

bool Leaderboard::CanSend() const {
    return !Server().empty() && !Name().empty();
}

void Leaderboard::Next() {
    if (!net_ || server_.empty())
        return;
    // Runs go ahead of the board, so a board asked for right after a game is fetched once the
    // waiting runs are through or held back.
    if (!halted_ && !queue_.Empty() && CanSend()) {
        if (!HasPlayer()) {
            // Only the registration goes out now; the run stays at the front of the queue and is
            // submitted once an id and token are stored.
            Send(Job::Register, {"POST", "/api/players", json{{"name", Name()}}.dump(), {}});
            return;
        }
        sentRun_ = queue_.Front();
        const json body = {{"player", Settings::ReadString(kPlayerKey)},
                           {"run", json::parse(sentRun_)}};
        Send(Job::Submit, {"POST", "/api/runs", body.dump(), Settings::ReadString(kTokenKey)});
        return;
    }
    if (boardWanted_) {
        boardWanted_ = false;
        std::string path = "/api/boards/daily/" + std::to_string(boardDate_);
        // The id is appended without escaping, which relies on Registered storing only ids that
        // pass SafeWord.
        if (HasPlayer())
            path += "?player=" + Settings::ReadString(kPlayerKey);
        Send(Job::Board, {"GET", std::move(path), {}, {}});
    }
}

// There is one job_ and one ticket_, so this may be called only while job_ is None; a second call
// would lose the first answer.
void Leaderboard::Send(Job job, engine::NetRequest request) {
    job_ = job;
    ticket_ = net_->Send(std::move(request));
}

void Leaderboard::Handle(const engine::NetAnswer& answer) {
    lineDirty_ = true;
    // The job is cleared before its handler runs, which leaves the way free for Next whatever the
    // handler decides.
    const Job job = std::exchange(job_, Job::None);
    switch (job) {
        case Job::Register:
            Registered(answer);
            break;
        case Job::Submit:
            Submitted(answer);
            break;
        case Job::Board:
            BoardCame(answer);
            break;
        case Job::None:
            break;
    }
}

void Leaderboard::Registered(const engine::NetAnswer& answer) {
    const json j = json::parse(answer.body, nullptr, false);
    const std::string id = j.is_object() ? StringOf(j, "id") : std::string();
    const std::string token = j.is_object() ? StringOf(j, "token") : std::string();
    // Id and token are stored in one write, since HasPlayer needs both. Next can then submit the
    // waiting run in the same frame.
    if (Accepted(answer.status) && SafeWord(id, 64, "") && SafeWord(token, 256, ".~+/=")) {
        Settings::SetMany({{std::string(kPlayerKey), id}, {std::string(kTokenKey), token}});
        return;
    }
    // A name the server will not show is asked for again at the next game over.
    if (answer.status == 422) {
        Forget(true);
        return;
    }
    // This also covers an accepted answer with an unusable id or token. Without the hold, Next
    // would send the registration again after every such answer.
    halted_ = true;
}

void Leaderboard::Submitted(const engine::NetAnswer& answer) {
    const bool ours = sentRun_ == awaited_;
    if (Accepted(answer.status)) {
        // The run leaves the queue even if the answer cannot be read, because the server has
        // already taken it. In that case last_ keeps the previous rank and the line goes empty.
        queue_.PopFront();
        KeepQueue();
        const std::optional<RankAnswer> rank = ParseRankAnswer(answer.body);
        if (rank)
            last_ = rank;
        if (ours)
            outcome_ = rank ? Outcome::Ranked : Outcome::None;
        return;
    }
    if (answer.status == 401) {
        // The server no longer knows us (its data went): register again, once per try.
        Forget(false);
        // The old flag is read before it is set: the first 401 leaves halted_ false and Next
        // registers again, while a second one before the next Kick halts. The run stays queued
        // both times.
        halted_ = registeredAgain_;
        registeredAgain_ = true;
        return;
    }
    if (Refused(answer.status)) {
        queue_.PopFront();
        KeepQueue();
        if (ours)
            outcome_ = Outcome::Rejected;
        return;
    }
    halted_ = true;
}

void Leaderboard::BoardCame(const engine::NetAnswer& answer) {
    std::optional<BoardAnswer> board =
        Accepted(answer.status) ? ParseBoardAnswer(answer.body) : std::nullopt;
    boardState_ = board ? BoardState::Ready : BoardState::Failed;
    // A failure replaces the old board with an empty one, so rows of another day do not linger.
    board_ = board ? std::move(*board) : BoardAnswer{};
}

void Leaderboard::Forget(bool name) {
    lineDirty_ = true;
    std::vector<engine::KeyValue> values{{std::string(kPlayerKey), std::string()},
                                         {std::string(kTokenKey), std::string()}};
    // Clearing the asked flag with the name makes WantsName true again while runs wait. The copy
    // in name_ is cleared alongside the stored name so the two agree.
    if (name) {
        name_.clear();
        values.push_back({std::string(kNameKey), std::string()});
        values.push_back({std::string(kAskedKey), 0});
    }
    Settings::SetMany(values);
}

void Leaderboard::KeepQueue() {
    Settings::SetMany({{std::string(kQueueKey), queue_.Text()}});
}

}  // namespace tessel
