#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Network.h"
#include "game/flow/RunQueue.h"

namespace tessel {

// The server's answer to a run it replayed and ranked.
struct RankAnswer {
    int score = 0;
    int rank = 0;
    int of = 0;
    double percentile = 0;
};

// One line of a day's board.
struct BoardRow {
    int rank = 0;
    std::string name;
    int score = 0;
};

// A day's board: how many played, the top of it, and the player's own place when ranked.
struct BoardAnswer {
    int count = 0;
    std::vector<BoardRow> top;
    std::optional<BoardRow> player;
};

// Read defensively: anything that is not such an answer gives nothing.
std::optional<RankAnswer> ParseRankAnswer(std::string_view body);
std::optional<BoardAnswer> ParseBoardAnswer(std::string_view body);
// "top 4 %": the share of the day's players at or above the rank, rounded up, 1 to 100.
int TopPercent(int rank, int of);

// The daily leaderboard from the game's side: finished daily and challenge runs wait in the
// store and go to the server one at a time, off the frame; the player is registered under the
// name they chose; the answers are kept for the game-over screen and the day's board.
class Leaderboard : public engine::Component {
  public:
    static inline Leaderboard* main = nullptr;
    static Leaderboard* Main() { return main; }

    // Store keys: the server given on the command line, the player's name, whether the name
    // was asked for, the player's id and secret token, and the runs waiting.
    static constexpr std::string_view kServerKey = "server";
    static constexpr std::string_view kNameKey = "playername";
    static constexpr std::string_view kAskedKey = "nameasked";
    static constexpr std::string_view kPlayerKey = "playerid";
    static constexpr std::string_view kTokenKey = "playertoken";
    static constexpr std::string_view kQueueKey = "pendingruns";

    // Authored texts of the line under a daily's final score: {rank}, {of} and {top} are
    // filled in.
    std::string rankFormat = "#{rank} of {of} today \xC2\xB7 top {top} %";
    std::string notSentText = "Not sent yet";
    std::string rejectedText = "Not counted";

    ~Leaderboard() override;
    void Awake() override;
    // The runs kept from before go now.
    void Start() override;
    void Update() override;

    // A daily or challenge game ended: its run, as the game kept it, waits in the store and
    // goes to the server.
    void GameEnded();
    void GameEnded(std::string_view run, bool daily);

    const std::string& Server() const { return server_; }
    int Pending() const { return static_cast<int>(queue_.Size()); }
    const std::optional<RankAnswer>& Last() const { return last_; }
    // The line under a daily's final score; empty while its answer is on the way and after a
    // challenge.
    const std::string& Line() const { return line_; }

    const std::string& Name() const { return name_; }
    // False, and nothing changes, for a name that breaks the rule. A new name is a new
    // player on the board: the next run registers it.
    bool SetName(std::string_view typed);
    // The name panel is due: a run waits for a name never asked for yet.
    bool WantsName() const;
    void NameAsked();

    enum class BoardState { None, Loading, Ready, Failed };
    // Asks for the day's top ten (and the player's own row).
    void FetchBoard(int yyyymmdd);
    BoardState boardState() const { return boardState_; }
    const BoardAnswer& board() const { return board_; }

  private:
    enum class Job { None, Register, Submit, Board };
    enum class Outcome { None, Waiting, Ranked, Rejected };

    // The next start or game over: runs held back by a failure may go again.
    void Kick();
    // What the line under a daily's score says now.
    std::string LineNow() const;
    void TakeRun();
    void Next();
    void Send(Job job, engine::NetRequest request);
    void Handle(const engine::NetAnswer& answer);
    void Registered(const engine::NetAnswer& answer);
    void Submitted(const engine::NetAnswer& answer);
    void BoardCame(const engine::NetAnswer& answer);
    void Forget(bool name);
    void KeepQueue();
    bool HasPlayer() const;
    bool CanSend() const;

    engine::Network* net_ = nullptr;
    // Kept here so a frame reads them without a store read or a new string.
    std::string server_;
    std::string name_;
    std::string line_;
    bool lineDirty_ = true;
    RunQueue queue_;
    Job job_ = Job::None;
    int ticket_ = 0;
    std::string sentRun_;
    // A failure holds the runs back until the next start or game over.
    bool halted_ = false;
    // A game ended; its run is taken in the next update.
    bool runWanted_ = false;
    bool registeredAgain_ = false;
    // The run of the last game over, and what became of it.
    std::string awaited_;
    bool awaitedDaily_ = false;
    Outcome outcome_ = Outcome::None;
    std::optional<RankAnswer> last_;
    int boardDate_ = 0;
    bool boardWanted_ = false;
    BoardState boardState_ = BoardState::None;
    BoardAnswer board_;
};

}  // namespace tessel
