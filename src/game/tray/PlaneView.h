#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "game/board/Cell.h"
#include "game/board/SpriteData.h"

namespace engine {
class Camera;
}

namespace tessel {

class CubeUnit;
class Grid;
class GroundView;
class NextViewerControl;
class PattemCreater;
class ShowHelpCtr;
class TrayHost;

// The piece under the finger: follows the pointer, previews its landing and drops it.
class PlaneView : public engine::Component {
  public:
    enum class State : int { Free = 0, Drag = 1 };

    // Authored in the scene.
    engine::Camera* camera = nullptr;
    float scale = 1;
    float scaleSmall = 1;
    float distanceTouch = 0;
    // The three lift steps (low, today's, high) as factors of distanceTouch: the step the
    // settings give for the next pick-up, and the one of the piece in the hand.
    std::array<float, 3> liftSteps{0.75f, 1.0f, 1.25f};
    int nextLiftStep = 1;
    int liftStep = 1;
    float duration = 0;
    float speedMoveDrop = 1;

    std::vector<CubeUnit*> listBlock;
    std::vector<engine::Vec2> listBlockLocalPos;
    int selected = 0;
    SpriteData thisData;
    engine::TaskHandle ScaleUpAnim;
    bool isScaling = false;
    bool groundAcepted = false;
    Cell cellAcepted;
    std::optional<Cell> lastResetFillCel;
    engine::Vec2 faceMousePos;
    bool isAuto = false;
    State state = State::Free;

    // Set by the scene's control.
    Grid* grid = nullptr;
    GroundView* groundView = nullptr;
    NextViewerControl* nextViewerCtr = nullptr;
    PattemCreater* pattemCreater = nullptr;
    ShowHelpCtr* helpCtr = nullptr;
    TrayHost* host = nullptr;

    void Start() override;
    void Update() override;

    void SetPattem(const std::vector<CubeUnit*>& listBlock0, engine::Vec2 pos, SpriteData data,
                   int select, float viewScale);
    void Drag();
    void CheckPlace();
    void PlacePattemGround();
    engine::Vec2 GetFixedMousePos() const;
    void SetBlockPos(engine::Vec2 pos, float newScale);
    void ScaleBlock(float newScale);
    void SetAllBlock();

    bool CheckGround();
    bool IsInvalidGrid();
    void CheckSelectedBlock();
    bool CheckPlaceInTuto() const;
    engine::Task ScaleUpBlock();

    // For the state reporter: a piece is held and follows the pointer.
    // How far above the finger a held piece rides now.
    float Lift() const { return LiftOf(liftStep); }
    // The lift a piece picked up now would get.
    float NextLift() const { return LiftOf(nextLiftStep); }
    float LiftOf(int step) const {
        return distanceTouch * liftSteps[static_cast<std::size_t>(std::clamp(step, 0, 2))];
    }
    bool IsDragging() const { return state == State::Drag && !listBlock.empty(); }

  private:
    void CommitPattem();
    void ReturnPattem();
    void PlayDropSound(bool isCollect);

    // The board blocks of the drop under way; kept so a drop does not allocate.
    std::vector<CubeUnit*> listNewBlock;
};

}  // namespace tessel
