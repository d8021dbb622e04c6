#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "game/flow/Leaderboard.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace tessel {

// The day's board over the game-over screen: the top ten, the player's own row beneath them,
// and a line while it loads or when the server cannot be reached.
class TodayScript : public engine::Component {
  public:
    struct Row {
        engine::UiText* rank = nullptr;
        engine::UiText* name = nullptr;
        engine::UiText* score = nullptr;
    };
    static constexpr std::size_t kRows = 10;

    engine::Node* box = nullptr;  // the panel itself, shown while open
    std::array<Row, kRows> rows{};
    Row own;
    engine::UiText* statusText = nullptr;
    std::string loadingText = "Loading...";
    std::string offlineText = "Can't reach the leaderboard";
    std::string emptyText = "No one has played today yet";
    std::string youText = "You";

    void Start() override;
    void Update() override;
    // Opens on the board of that day, asking the server for it.
    void Open(int yyyymmdd);
    void Close();
    bool IsOpen() const;

  private:
    void Show(const Leaderboard& board);
    Leaderboard::BoardState shown_ = Leaderboard::BoardState::None;
};

}  // namespace tessel
