/*
 * Stores named floats and keywords in small vectors searched in order, and derives the sprite gray
 * blend from them.
 */
#include "engine/RenderGlobals.h"

#include <algorithm>

#include "engine/Math.h"

namespace engine {

void RenderGlobals::SetFloat(std::string_view name, float value) {
    for (auto& [key, v] : floats_) {
        if (key == name) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

float RenderGlobals::GetFloat(std::string_view name) const {
    for (const auto& [key, v] : floats_) {
        if (key == name) {
            return v;
        }
    }
    return 0;
}

void RenderGlobals::EnableKeyword(std::string_view keyword) {
    // Keeps each keyword at most once, so enabling is not counted: one DisableKeyword undoes
    // repeated enables.
    if (!IsKeywordEnabled(keyword)) {
        keywords_.emplace_back(keyword);
    }
}

void RenderGlobals::DisableKeyword(std::string_view keyword) {
    std::erase(keywords_, keyword);
}

bool RenderGlobals::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

float RenderGlobals::SpriteGrayScale() const {
    // The keyword gates the factor, so a factor left set has no effect while the keyword is off.
    if (!IsKeywordEnabled(kGrayScaleKeyword)) {
        return 0;
    }
    // A factor never set reads as 0, and one of 1.5 is held to 1.
    return Clamp01(GetFloat(kGrayScaleFactor));
}

}  // namespace engine
