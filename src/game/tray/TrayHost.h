#pragma once

#include "engine/Random.h"
#include "game/rules/Game.h"

namespace tessel {

// What the tray and the piece in the hand ask of the game around them. The game's flow
// answers, so the tray never reaches above itself.
class TrayHost {
  public:
    virtual ~TrayHost() = default;

    // The source of a slot's random turns.
    virtual engine::Random& Draws() = 0;
    // The game on the board deals its tray (or shows the one it dealt itself with the last
    // move); the slots show the pieces the game holds. DealDone follows once they do.
    virtual const rules::Game& Deal() = 0;
    virtual void DealDone() = 0;
    // The piece in the hand let go on the board: the game plays the move and says what it did.
    virtual const rules::MoveResult& Drop(const rules::Move& move) = 0;
    // No piece left in the tray fits anywhere on the board.
    virtual void NothingFits() = 0;
    // A piece left its slot for the finger, or went back to it.
    virtual void PieceLifted() = 0;
    virtual void PieceReturned() = 0;
    // The move's piece now lies on the board and the lines it completed are clearing; the
    // move scores result.points, its line bonus and a point a block.
    virtual void PieceDropped(const rules::Move& move, const rules::MoveResult& result) = 0;
    // Only the tutorial's squares may be covered.
    virtual bool InTutorial() const = 0;
};

}  // namespace tessel
