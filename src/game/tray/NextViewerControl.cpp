#include "game/tray/NextViewerControl.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/tray/NextViewer.h"
#include "game/tray/ShowHelpCtr.h"
#include "game/tray/TrayHost.h"

namespace tessel {

void NextViewerControl::Preload() {
    listUnit0.clear();
    listUnit1.clear();
    listUnit2.clear();
}

// The rules deal on the board as it stands, attempt after attempt until some piece fits and
// the set is not three 3x3 squares; only the kept attempt is built. On a board where nothing
// can fit the last attempt is kept and the game-over rule ends the game.
void NextViewerControl::GetNewPattems() {
    const rules::Game& game = host->Deal();
    ShowDeal(game.tray);
    // Every piece a rejected attempt drew took its colour from the rotation all the same.
    pattemCreater->colorControl->count = game.nextColour;
    const bool nothingFits = game.Over();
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
    host->DealDone();
}

void NextViewerControl::ShowDeal(const rules::Tray& tray) {
    // A deal fills every slot; were one left empty it would show the single block.
    const auto pieceOf = [&](std::size_t i) { return tray[i].value_or(rules::Piece()); };
    type0 = pieceOf(0).type();
    type1 = pieceOf(1).type();
    type2 = pieceOf(2).type();
    const ColorControl& colors = *pattemCreater->colorControl;
    const std::array<std::vector<CubeUnit*>*, 3> units{&listUnit0, &listUnit1, &listUnit2};
    for (std::size_t i = 0; i < listView.size(); ++i) {
        const NextViewer& slot = *listView[i];
        const rules::Piece piece = pieceOf(i);
        *units[i] =
            pattemCreater->CreatePattem(piece.type(), slot.node().WorldPosition().xy(), slot.scale);
        const SpriteData colour = colors.GetSpriteData(piece.colour());
        for (CubeUnit* cube : *units[i]) {
            cube->SetSprite(colour);
        }
    }
    for (std::size_t i = 0; i < listView.size(); ++i) {
        listView[i]->SetDealt(*units[i], pieceOf(i).type(), pieceOf(i).turns());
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
        host->NothingFits();
    }
}

// Looks at the pieces themselves: a dimmed piece still counts as a remaining piece.
bool NextViewerControl::IsGameOver() const {
    for (const NextViewer* slot : listView) {
        if (slot->state == NextViewer::State::Null) {
            continue;
        }
        if (!grid->InvalidPlacePattem(slot->listBlock)) {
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
    const bool invalid0 = grid->InvalidPlacePattem(listView[0]->listBlock);
    const bool invalid1 = grid->InvalidPlacePattem(listView[1]->listBlock);
    const bool invalid2 = grid->InvalidPlacePattem(listView[2]->listBlock);
    return invalid0 && invalid1 && invalid2;
}

int NextViewerControl::NumberPattemO2(TypePattem::Type t0, TypePattem::Type t1,
                                      TypePattem::Type t2) {
    const auto isO2 = [](TypePattem::Type t) { return t == TypePattem::Type::O2 ? 1 : 0; };
    return isO2(t0) + isO2(t1) + isO2(t2);
}

void NextViewerControl::SetAllBlockFromList(const std::vector<CubeUnit*>& list) {
    for (CubeUnit* cube : list) {
        pattemCreater->SetCube(cube);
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
        helpCtr->HideAllBlock();
        return;
    }
    for (std::size_t i = 0; i < listView.size(); ++i) {
        if (i != k && isLit(i)) {
            return;
        }
    }
    helpCtr->ShowHelp(listView[k]->listBlock, listView[k]->PosValid());
}

}  // namespace tessel
