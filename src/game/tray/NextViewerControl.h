#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "game/board/TypePattem.h"
#include "game/rules/Game.h"

namespace tessel {

class CubeUnit;
class Grid;
class NextViewer;
class PattemCreater;
class ShowHelpCtr;
class TrayHost;

// The tray of three slots: deals, re-deals, dims and lights, and calls the game over.
class NextViewerControl : public engine::Component {
  public:
    // Authored in the scene: slot i carries index i.
    std::array<NextViewer*, 3> listView{};
    // Set by the scene's control.
    Grid* grid = nullptr;
    PattemCreater* pattemCreater = nullptr;
    ShowHelpCtr* helpCtr = nullptr;
    TrayHost* host = nullptr;

    TypePattem::Type type0 = TypePattem::Type::O0;
    TypePattem::Type type1 = TypePattem::Type::O0;
    TypePattem::Type type2 = TypePattem::Type::O0;
    std::vector<CubeUnit*> listUnit0;
    std::vector<CubeUnit*> listUnit1;
    std::vector<CubeUnit*> listUnit2;

    void Preload();
    void GetNewPattems();
    void CheckUpdateNewPattem();
    void UpdatePattems();
    bool IsEmptyAll() const;
    void CheckGameOver();
    bool IsGameOver() const;
    void CheckImpossiblePattem();
    bool InvalidAllPattem() const;
    static int NumberPattemO2(TypePattem::Type t0, TypePattem::Type t1, TypePattem::Type t2);
    void SetAllBlockFromList(const std::vector<CubeUnit*>& list);
    void SetAllBlock();
    void ReSetNewPattems();
    void RotatePattem(const std::vector<CubeUnit*>& list);
    void CheckHelp();

  private:
    // The three pieces of the deal in the slots, turned as dealt, in their colours.
    void ShowDeal(const rules::Tray& tray);
};

}  // namespace tessel
