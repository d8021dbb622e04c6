#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Node;
class UiGroup;
class UiImage;
class UiRect;
class UiText;
}  // namespace engine

namespace tessel {

// The game-over screen and the timed sequence that brings it up: a pause, the lose sound and
// the board going gray, the full-screen advert, the camera gliding out, the panel sliding in,
// panes and trophy popping, the final score counting up, the buttons one after another. Try
// again plays it backwards, shortened, into a new game.
class LostScript : public engine::Component {
  public:
    engine::UiText* scoreText = nullptr;
    engine::UiText* bestText = nullptr;
    engine::UiGroup* group = nullptr;
    bool isAuto = false;
    engine::Node* scorePane = nullptr;
    engine::Node* bestPanel = nullptr;
    engine::Node* cup = nullptr;
    engine::Node* playButton = nullptr;
    engine::Node* moreButton = nullptr;
    engine::Node* rateButton = nullptr;
    engine::Node* soundButton = nullptr;
    // Pops in and out with the sound button, the last of the row.
    engine::Node* shareButton = nullptr;
    // The challenge list, the daily deal, the statistics and the normal game: they come and go
    // with the sound button too, and act only once the screen is up.
    std::array<engine::Node*, 4> modeButtons{};
    // A daily's answer from the leaderboard and the button to the day's board: they pop in
    // with the sound button after a daily only.
    engine::Node* todayButton = nullptr;
    engine::UiText* leaderText = nullptr;
    engine::Node* newObj = nullptr;
    engine::Node* overBestObj = nullptr;
    engine::UiRect* gamoverPanelRec = nullptr;
    engine::Curve acMoveIn = engine::Curve::EaseInOut();
    engine::Curve acMoveOut = engine::Curve::EaseInOut();
    engine::Curve acFadeOut = engine::Curve::Linear();
    float duration = 0.4f;
    int score = 0;
    bool pressed = false;
    engine::Vec3 startScale{0.1f, 1, 1};
    engine::Vec2 posNormal{0, 107};
    engine::Vec2 posUp{0, 1400};
    std::string subject = "Share Tessel Game";
    // The app's details page in the store: the text that is shared (build configuration).
    std::string storeLink;
    // The sound button's icon; the pause menu keeps it in step as its icon 1.
    engine::UiImage* soundIcon = nullptr;
    // A challenge's result: what shows only then (its line, its stars), what it stands in for
    // (the title, the score's label), the line itself and the three stars' lit marks.
    std::vector<engine::Node*> resultObjs;
    std::vector<engine::Node*> plainObjs;
    engine::UiText* resultText = nullptr;
    std::array<engine::Node*, 3> starLit{};
    // The game that ended was a challenge that reached its target, and the stars it earned.
    bool passed = false;
    int stars = 0;
    // The game that ended was a daily.
    bool daily = false;

    void Update() override;
    void Preload();
    void Reset();
    void GameOver(bool isGray);
    // Try again: accepted once per game over, only once the screen is fully up.
    void TryAgainButton();
    // Whether the screen's buttons act now: the screen is fully up and try again not taken.
    bool TakesTaps() const;
    void Next();
    void SetScore(int value);
    void SetBestScore();
    void AnimScore();
    void SetActive(bool isActive);
    // Handler of the share button.
    void ShareGame();
    // Handler of the Today button: the day's board of the daily that ended.
    void OpenToday();
    // The leaderboard's line as shown.
    std::string LeaderLineShown() const;

    // How far each tick of the final score's count-up goes.
    static int CountUpStep(int finalScore);
    // Whether the new-best mark is up, for the automation report.
    bool NewBestShown() const;

    engine::Task WaitSwitch();
    engine::Task WaitState();
    engine::Task ScoreUpAnim();
    engine::Task MoveIn();
    engine::Task MoveOut();
    engine::Task AnimOut();
    engine::Task ShareAndroidText();

  private:
    std::array<engine::Node*, 11> Buttons() const {
        return {playButton,     moreButton,     rateButton,     soundButton,
                shareButton,    modeButtons[0], modeButtons[1], modeButtons[2],
                modeButtons[3], todayButton,    LeaderNode()};
    }
    // The last of the row: the sound button, the share button, the mode buttons and, after a
    // daily, the leaderboard's line and button.
    std::array<engine::Node*, 8> LastOfRow() const {
        return {soundButton,    shareButton,    modeButtons[0], modeButtons[1],
                modeButtons[2], modeButtons[3], todayButton,    LeaderNode()};
    }
    engine::Node* LeaderNode() const;
    bool DailyOnly(const engine::Node* n) const;
    void Pop(engine::Node* n, engine::Vec3 to, engine::Vec3 through, float seconds);
    void Shrink(engine::Node* n);
    void Grow(engine::Node* n, engine::Vec3 to, float seconds);
    void ShowResult();
    // A daily or challenge run goes to the leaderboard.
    void SendRun();
    void ShowResultLook(bool challenge);
};

}  // namespace tessel
