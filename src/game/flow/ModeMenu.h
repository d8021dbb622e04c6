#pragma once

#include <string>

namespace tessel {

// What the mode buttons of the game-over screen and the pause menu do. A refusal (a locked
// level, a game still ending) is said in a short line and changes nothing.
void OpenChallenges();
void StartChallenge(int level);
void StartDaily();
// Back to the open-ended game, as it was left.
void StartNormal();
void OpenStats();

// The in-game line naming the mode: empty in normal play.
std::string ModeLine();

}  // namespace tessel
