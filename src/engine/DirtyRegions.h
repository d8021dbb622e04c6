#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Math.h"

namespace engine {

// A whole-pixel rectangle, half open: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t Area() const {
        return Empty() ? 0 : static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
    }
    bool Overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

PixelRect Union(const PixelRect& a, const PixelRect& b);

// The parts of the screen a frame has to draw again: a few rectangles, each the union of
// the changes that lie close together. Fixed storage, so a frame allocates nothing.
class DirtyRegions {
  public:
    static constexpr std::size_t kMaxRegions = 12;

    void Reset(int screenWidth, int screenHeight);
    // What a draw between `min` and `max` (screen pixels) may touch: widened to whole pixels
    // and a pixel more, clipped to the screen.
    void Add(Vec2 min, Vec2 max);
    void Add(PixelRect r);

    std::size_t size() const { return count_; }
    const PixelRect& operator[](std::size_t i) const { return regions_[i]; }
    const PixelRect* begin() const { return regions_.data(); }
    const PixelRect* end() const { return regions_.data() + count_; }
    // Pixels covered, counting those where regions overlap once per region.
    std::int64_t Area() const;
    std::int64_t ScreenArea() const { return static_cast<std::int64_t>(width_) * height_; }

  private:
    void Remove(std::size_t i);

    std::array<PixelRect, kMaxRegions> regions_{};
    std::size_t count_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
