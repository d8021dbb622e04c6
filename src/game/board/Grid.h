#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "game/board/Cell.h"
#include "game/board/SpriteData.h"
#include "game/rules/Board.h"
#include "game/rules/Game.h"

namespace tessel {

class ColorControl;
class CubeUnit;
class PattemCreater;
class ScoreCtr;

// The board: which cell holds which block, where a piece may go, line clearing and scoring,
// and the line-fill preview.
class Grid : public engine::Component {
  public:
    // One block recoloured by the line-fill preview, with the colour it had before.
    struct fillData {
        int cubeRow = 0;
        int cubeCol = 0;
        SpriteData data;
    };
    // One block queued for its burst; isWait for blocks that lay on the board before the drop.
    struct unitWait {
        CubeUnit* unit = nullptr;
        bool isWait = false;
    };

    // Scene settings.
    int numberCol = 0;
    int numberRow = 0;
    float waitDelete = 0;
    float waitPerUnit = 0;
    float durationGray = 0;
    float nonGray = 0;
    float halfGray = 0;
    float fullGray = 0;
    float waitUnit = 0;

    // numberRow x numberCol cells, row by row from the bottom; null for an empty cell.
    std::vector<CubeUnit*> grid;
    int lastLineCount = 0;  // lines the last drop cleared, for the statistics
    // Set by the scene's control before Preload.
    PattemCreater* pattemCreater = nullptr;
    ColorControl* colorCtr = nullptr;
    ScoreCtr* scoreCtr = nullptr;
    // The board of the game being played, which these cells show: where a piece fits and which
    // lines it would fill are asked of it. Without one they are asked of the cells.
    const rules::Board* played = nullptr;
    std::vector<fillData> listFill;

    CubeUnit*& At(int r, int c) { return grid[Index(r, c)]; }
    CubeUnit* At(int r, int c) const { return grid[Index(r, c)]; }

    void Preload();

    // Placement rules.
    bool InvalidPoint(const std::vector<CubeUnit*>& listUnit, int row, int col) const;
    bool InvalidPlacePattem(const std::vector<CubeUnit*>& listUnit) const;
    bool ValidPlaceMoreThanOne(const std::vector<CubeUnit*>& listUnit) const;
    engine::Vec2 PosValidPattem(const std::vector<CubeUnit*>& listUnit) const;
    Cell GetPlacePattem(const std::vector<CubeUnit*>& listUnit) const;
    void SetAllBlock();
    // Makes the cells show the board: a block of the board's colour on each filled cell,
    // none on an empty one; a block already there keeps its place and takes the colour.
    void Show(const rules::Board& board);

    // Line completion, clearing and scoring.
    // The board as the rules see it: a block's colour on each filled cell.
    rules::Board Value() const;
    // The board as the player sees it: a lit preview line counts in its own colours.
    void ReadShown(rules::Board& board) const;
    // Clears the lines the new blocks completed, as the rules clear them; the points of those
    // lines.
    int CheckGrid(const std::vector<CubeUnit*>& newCubeUnit, float timeWait, bool& isCollect);
    // Shows a move the rules played: the hand's blocks slide into the cells it placed them on
    // (`placed` gets the board blocks) and the lines it cleared burst in its order, with their
    // pop-up. True when a line cleared.
    bool ShowDrop(const rules::MoveResult& result, const std::vector<CubeUnit*>& hand, float scale,
                  SpriteData data, float dropTime, std::vector<CubeUnit*>& placed);
    engine::Task DeleteList(std::vector<unitWait> newCubeUnitWait, float timeWait);
    static engine::Vec2 CenterOfList(const std::vector<engine::Vec2>& listFill);
    void DeleteSomeBlock();
    engine::Task DeleteListEffect(std::vector<CubeUnit*> listDelete);

    // Line-fill preview.
    void CheckGridFillTest(const std::vector<CubeUnit*>& listUnit, int mainRow, int mainCol,
                           SpriteData data);
    bool isColFullTest(int col, const std::vector<CubeUnit*>& listUnit, int mainRow,
                       int mainCol) const;
    bool isRowFullTest(int row, const std::vector<CubeUnit*>& listUnit, int mainRow,
                       int mainCol) const;
    static bool IsInListTest(int r, int c, const std::vector<CubeUnit*>& listUnit, int mainRow,
                             int mainCol);
    void ChangeSpriteFillCol(int col, SpriteData data);
    void ChangeSpriteFillRow(int row, SpriteData data);
    void TurnOffAllFillLine();
    void ClearListFill();
    bool IsRowFillWith(int r, int c) const;
    bool IsColFillWith(int r, int c) const;

    // Grayscale sweep: the blocks lose their colour one by one in random order (true), or
    // get it back (false).
    void GrayScaleMap(bool isGrayIn);
    // A gray level: fullGray seven times in ten, halfGray two, nonGray one.
    float GetRandGray();
    // The level for a uniform draw r in [0, 1].
    float GrayOfDraw(float r) const;
    engine::Task StartGrayScale(bool isGrayIn);
    engine::Task GrayBlock(CubeUnit* unit, float targetGray, bool isGrayIn);

  private:
    std::size_t Index(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(numberCol) +
               static_cast<std::size_t>(c);
    }
    bool InBoard(int r, int c) const { return r >= 0 && c >= 0 && r < numberRow && c < numberCol; }
    void RecordFill(CubeUnit& b);
    void ChangeSpriteFill(CubeUnit& b, SpriteData data);
    std::vector<unitWait> TakeQueue();
    void GiveBackQueue(std::vector<unitWait> queue);

    void Mirror(rules::Board& board) const;
    void ShowCell(int r, int c, int colour);
    // The board as it stands, for the fit and line questions asked of the rules.
    const rules::Board& Seen() const;
    // A piece in the hand as the rules see it: its blocks, the first the main one.
    std::span<const rules::Offset> Hand(const std::vector<CubeUnit*>& listUnit) const;
    // The cells the piece would cover with its main block on (row, col).
    std::span<const rules::Cell> Landing(const std::vector<CubeUnit*>& listUnit, int row,
                                         int col) const;
    void PlayClearing(const rules::Clearing& clearing, const std::vector<CubeUnit*>& newCubeUnit,
                      float timeWait);
    void BurstHalf(const std::vector<rules::ClearedBlock>& half, float timeWait);
    // The pop-up of the lines a drop cleared; true when there were any.
    bool ShowLineScore(int lines, int lineScore);

    // Reused from clear to clear so that clearing does not allocate once warm.
    std::vector<engine::Vec2> listPoint_;
    std::vector<rules::Cell> placed_;
    rules::Board board_;
    // Scratch of the questions above, kept so that asking allocates nothing once warm.
    mutable rules::Board seen_;
    mutable std::vector<rules::Offset> hand_;
    mutable std::vector<rules::Cell> landing_;
    std::vector<std::vector<unitWait>> queuePool_;
    std::vector<Cell> graySweepCells_;  // storage of the last gray sweep, taken by the next
};

}  // namespace tessel
