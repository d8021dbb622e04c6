#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "game/board/Cell.h"

namespace tessel {

class CubeUnit;
class Grid;
class NextViewer;
class NextViewerControl;
class PlaneView;

// Plays by itself: lifts a tray piece, glides it to the first place it fits and drops it
// through the ordinary drag, and after a game over starts the next game from its screen.
class AutoPlay : public engine::Component {
  public:
    // Authored in the scene: the global time scale the demo runs at.
    int timeScale = 1;

    Grid* grid = nullptr;
    NextViewerControl* nextViewerCtr = nullptr;
    PlaneView* planeView = nullptr;

    // Games the demo has seen end, and its presses of try again.
    int games = 0;
    int tryAgain = 0;

    void Start() override;
    void StartAuto();
    bool IsRunning() const { return Component::IsRunning(loop_); }

  private:
    engine::Task PlayLoop();
    NextViewer& ChooseSlot() const;
    void Lift(NextViewer& slot);
    engine::Vec2 RaisedSlotPos(const NextViewer& slot) const;
    Cell GetPlaceInTuto(const std::vector<CubeUnit*>& listUnit) const;
    void ClearKept();

    // Kept between the loop's steps.
    std::vector<engine::Vec2> listBlockOffset;
    Cell target;
    float timer = 0;
    engine::Vec2 glideStart;
    engine::Vec2 glideEnd;
    float glideLength = 0;
    engine::TaskHandle loop_;
    bool overSeen_ = false;  // this game over is already counted
};

}  // namespace tessel
