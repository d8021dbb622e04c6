#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Global inputs of every material: named floats and keywords, set by name and read by the
// renderer's built-in sprite material when it draws.
class RenderGlobals {
  public:
    // What the built-in sprite material reads: while the keyword is on, world draws blend
    // toward their luminance by the factor (0 no change, 1 fully gray).
    static constexpr std::string_view kGrayScaleFactor = "_GrayScaleFactor";
    static constexpr std::string_view kGrayScaleKeyword = "GRAYSCALE_ON";

    void SetFloat(std::string_view name, float value);
    // 0 for a name never set.
    float GetFloat(std::string_view name) const;
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // The gray blend of world draws this frame, 0 to 1.
    float SpriteGrayScale() const;

  private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::string> keywords_;
};

}  // namespace engine
