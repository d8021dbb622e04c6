#include "engine/DirtyRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A float coordinate as a whole pixel, far values held inside int.
int ToPixel(float v) {
    constexpr float kLimit = 1e8f;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Two changes are drawn as one rectangle when that wastes little: the rectangle around both
// is not much bigger than the two together.
bool WorthMerging(const PixelRect& a, const PixelRect& b) {
    if (a.Overlaps(b))
        return true;
    const std::int64_t together = a.Area() + b.Area();
    return Union(a, b).Area() <= together + together / 4 + 64 * 64;
}

}  // namespace

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void DirtyRegions::Reset(int screenWidth, int screenHeight) {
    count_ = 0;
    width_ = std::max(0, screenWidth);
    height_ = std::max(0, screenHeight);
}

void DirtyRegions::Add(Vec2 min, Vec2 max) {
    if (!(min.x <= max.x && min.y <= max.y))
        return;  // no bounds (NaN) or inside out
    Add(PixelRect{ToPixel(std::floor(min.x)) - 1, ToPixel(std::floor(min.y)) - 1,
                  ToPixel(std::ceil(max.x)) + 1, ToPixel(std::ceil(max.y)) + 1});
}

void DirtyRegions::Add(PixelRect r) {
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_), std::min(r.y1, height_)};
    if (r.Empty())
        return;
    // Fold in every region it is worth drawing with; the grown one may now meet others.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < count_; ++i) {
            if (WorthMerging(regions_[i], r)) {
                r = Union(regions_[i], r);
                Remove(i);
                merged = true;
                break;
            }
        }
    }
    if (count_ == kMaxRegions) {
        // Full: joins the region it grows least.
        std::size_t best = 0;
        std::int64_t growth = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < count_; ++i) {
            const std::int64_t g = Union(regions_[i], r).Area() - regions_[i].Area();
            if (g < growth) {
                growth = g;
                best = i;
            }
        }
        r = Union(regions_[best], r);
        Remove(best);
        Add(r);  // the grown region may now be worth merging with others
        return;
    }
    regions_[count_++] = r;
}

std::int64_t DirtyRegions::Area() const {
    std::int64_t area = 0;
    for (const PixelRect& r : *this)
        area += r.Area();
    return area;
}

void DirtyRegions::Remove(std::size_t i) {
    regions_[i] = regions_[count_ - 1];
    --count_;
}

}  // namespace engine
