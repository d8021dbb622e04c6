#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "game/board/TypePattem.h"

namespace tessel {

class CubeUnit;
class Grid;
class PattemCreater;
class PlaneView;
class TrayHost;

// One tray slot: holds a piece, centres it, pops it in, dims it and hands it to the drag.
class NextViewer : public engine::Component {
  public:
    enum class State : int { Null = 0, Show = 1, Hide = 2 };

    // Authored in the scene.
    int index = 0;
    float scale = 1;
    float durationLight = 0;
    float duration = 0;
    float durationIn = 0;
    float outScale = 1;

    TypePattem::Type myType = TypePattem::Type::O0;
    std::vector<CubeUnit*> listBlock;
    std::vector<engine::Vec2> listBlockPos;
    std::vector<engine::Vec2> listBlockLocalPos;
    bool isScaling = false;
    engine::TaskHandle ScaleUpAnim;
    State state = State::Null;
    int rotateTime = 0;
    // Set by the scene's control.
    Grid* grid = nullptr;
    PattemCreater* pattemCreater = nullptr;
    PlaneView* planeView = nullptr;
    TrayHost* host = nullptr;

    void SetPattem(std::vector<CubeUnit*> listUnit, TypePattem::Type type, bool isRotate);
    // A dealt piece: turned `turns` quarter turns, popping in.
    void SetDealt(std::vector<CubeUnit*> listUnit, TypePattem::Type type, int turns);
    void RotatePattemOne();
    void RotatePattemHardTime(int n);
    void FixCenterPos();
    void CheckImpossible();
    bool ValidMoreThanOne() const;
    engine::Vec2 PosValid() const;
    void HideAllBlock();
    void ShowAllBlock();
    void SetAllBlock();
    void SetBlockPos(float newScale);
    void ScaleBlock(float newScale);
    void SetLight(float alpha);
    engine::Task StartSetLight(float fromAlpha, float toAlpha);
    engine::Task ScaleUpBlock();

    void OnPointerDown() override;

  private:
    engine::Vec2 SlotPos() const;
    void RecordLayout();
    void SnapPopIn();
};

}  // namespace tessel
