#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "game/board/TypePattem.h"

namespace engine {
class Node;
}

namespace tessel {

class Grid;
class InGameScript;

// The three-step scripted first game: a fixed board pattern and one fixed piece per step,
// with a finger showing the move for the first two.
class Tutorial : public engine::Component {
  public:
    enum class State : std::int32_t { Step0 = 0, Step1 = 1, Step2 = 2, Step3 = 3 };

    engine::Node* finger = nullptr;
    float durationMoveUp = 0.6f;
    float durationMoveDown = 0.4f;
    float durationScale = 0.15f;
    float durationMoveShort = 0.2f;
    State state = State::Step0;
    Grid* grid = nullptr;
    engine::TaskHandle FingerMove;
    engine::Vec3 normalScale{0.8f, 0.8f, 1};
    engine::Vec3 smallScale{0.66f, 0.66f, 1};

    void Preload();
    void Show();
    void Next();
    void OpenMap1();
    void OpenMap2();
    void OpenMap3();
    void LoadMap1();
    void LoadMap2();
    void LoadMap3();
    engine::Task WaitOpenMap2();
    engine::Task WaitOpenMap3();
    // Prepares the finger's endless move from the slot to the target; StartFinger runs it.
    void StartMoveFinger(engine::Vec3 startPos, engine::Vec3 targetPos);
    void StopFinger();
    void StartFinger();

    // The third step's square is out and its drop ends the tutorial.
    bool TakesLastDrop() const;
    // That drop was made: a fresh game from 0 and the stored best, the deal to come its first.
    void Finish();
    // A new game replaced the tutorial's before it ended.
    void Leave();

    // The step the player is in, 1 to 3, or 0 when no tutorial runs. The third step runs
    // under normal rules until its square is down.
    int RunningStep() const;
    // The [row, col] cells the piece of a step must cover to be accepted (row 0 at the bottom).
    static std::vector<std::array<int, 2>> TargetCells(int step);

  private:
    // The finger's move lives here rather than in the task's frame, so that a stopped move
    // resumes from the phase and time where it stopped.
    enum class Phase { MoveShort, Press, Drag, Release, Return };
    struct FingerAnim {
        bool exists = false;
        engine::Vec3 startPos, targetPos, rest;
        Phase phase = Phase::MoveShort;
        float elapsed = 0;
    };
    FingerAnim anim_;
    engine::TaskHandle opening_;
    bool lastPieceOut_ = false;

    static InGameScript* Panel();

    engine::Task RunFinger();
    // Runs the move up to its next wait: 0 for one frame, otherwise seconds.
    float StepFinger();
    void SetFingerPos(engine::Vec3 from, engine::Vec3 to, float t);
    void SetFingerScale(float t);

    template <class PaletteOf>
    void LayPattern(PaletteOf paletteOf);
    void OfferPiece(TypePattem::Type type, bool upright);
};

}  // namespace tessel
