#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"

namespace tessel {

void Grid::GrayScaleMap(bool isGrayIn) {
    StartTask(StartGrayScale(isGrayIn));
}

float Grid::GetRandGray() {
    return GrayOfDraw(engine().random.Value());
}

float Grid::GrayOfDraw(float r) const {
    if (r > 0.3f) {
        return fullGray;
    }
    if (r > 0.1f) {
        return halfGray;
    }
    return nonGray;
}

engine::Task Grid::StartGrayScale(bool isGrayIn) {
    // The sweep's cell list is kept between game overs, so a sweep allocates nothing.
    std::vector<Cell> cells = std::move(graySweepCells_);
    cells.clear();
    cells.reserve(grid.size());
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            cells.emplace_back(r, c);
        }
    }
    while (!cells.empty()) {
        const int k = engine().random.Range(0, static_cast<int>(cells.size()));
        const auto entry = cells.begin() + k;
        // The board is read at the pick: blocks placed or taken meanwhile count as they are.
        CubeUnit* unit = At(entry->R, entry->C);
        if (unit == nullptr) {
            cells.erase(entry);  // an empty cell costs no time
            continue;
        }
        if (isGrayIn) {
            unit->targetGray = GetRandGray();
        }
        StartTask(GrayBlock(unit, unit->targetGray, isGrayIn));
        co_await engine::Wait(waitUnit);
        cells.erase(cells.begin() + k);
    }
    graySweepCells_ = std::move(cells);
}

engine::Task Grid::GrayBlock(CubeUnit* unit, float targetGray, bool isGrayIn) {
    float timer = 0;
    while (timer < durationGray) {
        timer += engine().time.deltaTime;
        // Not clamped on the way in: the last step may go a little past the target.
        const float level = isGrayIn ? timer * targetGray / durationGray
                                     : targetGray * std::max(1 - timer / durationGray, 0.0f);
        unit->SetSprite(colorCtr->GetSprite(unit->myData.ID, level));
        co_await engine::NextFrame();
    }
    if (!isGrayIn) {
        unit->SetSprite(colorCtr->GetSpriteData(unit->myData.ID));
    }
}

}  // namespace tessel
