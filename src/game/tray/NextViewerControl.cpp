#include "game/tray/NextViewerControl.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/flow/GameMode.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/rules/Deal.h"
#include "game/tray/NextViewer.h"
#include "game/tray/ShowHelpCtr.h"

namespace tessel {

namespace {

Grid& TheGrid() {
    return *MainObjControl::Instant()->grid;
}

}  // namespace

void NextViewerControl::Preload() {
    listUnit0.clear();
    listUnit1.clear();
    listUnit2.clear();
}

// Re-deals at once until some piece fits and the set is not three 3x3 squares; every
// rejected attempt goes back to the pool before the player sees it. On a board where nothing
// can fit the last attempt is kept and the game-over rule ends the game.
void NextViewerControl::GetNewPattems() {
    GameMode* gameMode = MainObjControl::Instant()->gameMode;
    if (gameMode != nullptr) {
        gameMode->BeginDeal();
    }
    bool nothingFits = true;
    for (int attempt = 0; attempt < rules::kMaxDealAttempts; ++attempt) {
        DealOnce(MainCanvas::Main()->inGameScript->scoreInt);
        nothingFits = InvalidAllPattem();
        if (!nothingFits && NumberPattemO2(type0, type1, type2) <= rules::kMaxSquaresInDeal) {
            break;
        }
    }
    listUnit0.clear();
    listUnit1.clear();
    listUnit2.clear();
    for (NextViewer* slot : listView) {
        slot->state = NextViewer::State::Show;
    }
    CheckImpossiblePattem();
    if (nothingFits) {
        CheckGameOver();
    }
    if (gameMode != nullptr) {
        gameMode->DealDone();
    }
}

void NextViewerControl::DealOnce(int score) {
    SetAllBlockFromList(listUnit0);
    SetAllBlockFromList(listUnit1);
    SetAllBlockFromList(listUnit2);
    engine::Random& random = GameMode::Draws(engine().random);
    type0 = TypePattem::GetFixedRandomType(score, random);
    type1 = TypePattem::GetFixedRandomType(score, random);
    type2 = TypePattem::GetFixedRandomType(score, random);

    PattemCreater& pattemCreater = *MainObjControl::Instant()->pattemCreater;
    const std::array<TypePattem::Type, 3> types{type0, type1, type2};
    const std::array<std::vector<CubeUnit*>*, 3> units{&listUnit0, &listUnit1, &listUnit2};
    for (std::size_t i = 0; i < listView.size(); ++i) {
        const NextViewer& slot = *listView[i];
        *units[i] =
            pattemCreater.CreatePattem(types[i], slot.node().WorldPosition().xy(), slot.scale);
    }
    for (std::size_t i = 0; i < listView.size(); ++i) {
        listView[i]->SetPattem(*units[i], types[i], true);
    }
}

void NextViewerControl::CheckUpdateNewPattem() {
    UpdatePattems();
    CheckImpossiblePattem();
}

void NextViewerControl::UpdatePattems() {
    if (IsEmptyAll()) {
        GetNewPattems();
    } else {
        CheckGameOver();
    }
}

bool NextViewerControl::IsEmptyAll() const {
    for (const NextViewer* slot : listView) {
        if (slot->state != NextViewer::State::Null) {
            return false;
        }
    }
    return true;
}

void NextViewerControl::CheckGameOver() {
    if (IsGameOver()) {
        MainCanvas::Main()->lostScript->GameOver(true);
    }
}

// Looks at the pieces themselves: a dimmed piece still counts as a remaining piece.
bool NextViewerControl::IsGameOver() const {
    for (const NextViewer* slot : listView) {
        if (slot->state == NextViewer::State::Null) {
            continue;
        }
        if (!TheGrid().InvalidPlacePattem(slot->listBlock)) {
            return false;
        }
    }
    return true;
}

void NextViewerControl::CheckImpossiblePattem() {
    for (NextViewer* slot : listView) {
        slot->CheckImpossible();
    }
}

bool NextViewerControl::InvalidAllPattem() const {
    const bool invalid0 = TheGrid().InvalidPlacePattem(listView[0]->listBlock);
    const bool invalid1 = TheGrid().InvalidPlacePattem(listView[1]->listBlock);
    const bool invalid2 = TheGrid().InvalidPlacePattem(listView[2]->listBlock);
    return invalid0 && invalid1 && invalid2;
}

int NextViewerControl::NumberPattemO2(TypePattem::Type t0, TypePattem::Type t1,
                                      TypePattem::Type t2) {
    const auto isO2 = [](TypePattem::Type t) { return t == TypePattem::Type::O2 ? 1 : 0; };
    return isO2(t0) + isO2(t1) + isO2(t2);
}

void NextViewerControl::SetAllBlockFromList(const std::vector<CubeUnit*>& list) {
    PattemCreater& pattemCreater = *MainObjControl::Instant()->pattemCreater;
    for (CubeUnit* cube : list) {
        pattemCreater.SetCube(cube);
    }
}

void NextViewerControl::SetAllBlock() {
    for (NextViewer* slot : listView) {
        slot->SetAllBlock();
    }
    for (NextViewer* slot : listView) {
        slot->state = NextViewer::State::Null;
    }
}

void NextViewerControl::ReSetNewPattems() {
    SetAllBlock();
    GetNewPattems();
}

void NextViewerControl::RotatePattem(const std::vector<CubeUnit*>& list) {
    const int n = engine().random.Range(0, 3);
    for (int turn = 0; turn < n; ++turn) {
        for (CubeUnit* cube : list) {
            cube->RotateUnit();
        }
    }
}

// A hint only when one lit slot alone remains and its piece fits in exactly one place.
void NextViewerControl::CheckHelp() {
    ShowHelpCtr& helpCtr = *MainObjControl::Instant()->helpCtr;
    const auto isLit = [this](std::size_t i) {
        return listView[i]->state == NextViewer::State::Show;
    };
    std::size_t k = listView.size();
    for (std::size_t i = 0; i < listView.size(); ++i) {
        if (isLit(i) && !listView[i]->ValidMoreThanOne()) {
            k = i;
            break;
        }
    }
    if (k == listView.size()) {
        helpCtr.HideAllBlock();
        return;
    }
    for (std::size_t i = 0; i < listView.size(); ++i) {
        if (i != k && isLit(i)) {
            return;
        }
    }
    helpCtr.ShowHelp(listView[k]->listBlock, listView[k]->PosValid());
}

}  // namespace tessel
