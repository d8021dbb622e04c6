#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

// How a mesh is drawn: its own colour (used where the mesh has no vertex colours) and named
// colour properties that scene events and components read.
class Material {
  public:
    Color color = Color::White();

    void SetColor(std::string_view name, Color value) {
        for (auto& [key, c] : colors_)
            if (key == name) {
                c = value;
                return;
            }
        colors_.emplace_back(std::string(name), value);
    }
    // White for a property never set.
    Color GetColor(std::string_view name) const {
        for (const auto& [key, c] : colors_)
            if (key == name)
                return c;
        return Color::White();
    }
    bool HasColor(std::string_view name) const {
        for (const auto& entry : colors_)
            if (entry.first == name)
                return true;
        return false;
    }

  private:
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
