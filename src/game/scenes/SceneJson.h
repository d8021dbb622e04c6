#pragma once
// Reading authored values out of the scene files.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Curve.h"
#include "engine/Gradient.h"
#include "engine/Math.h"

namespace engine {
class Assets;
class Material;
}  // namespace engine

namespace tessel::scenes {

using Json = nlohmann::json;

// Reads assets/scenes/NAME.json; throws naming the file when it is missing or malformed.
Json LoadSceneFile(const std::string& assetRoot, const std::string& name);

float Float(const Json& j, const char* key, float fallback);
int Int(const Json& j, const char* key, int fallback);
engine::Vec2 ReadVec2(const Json& j, engine::Vec2 fallback = {});
engine::Vec3 ReadVec3(const Json& j, engine::Vec3 fallback = {});
engine::Color ReadColor(const Json& j, engine::Color fallback = engine::Color::White());
// "RRGGBB" to a colour.
engine::Color HexColor(const std::string& hex);
// [[time, value, inTangent, outTangent], ...]
engine::Curve ReadCurve(const Json& j, const engine::Curve& fallback);
// The shared material `name`, with the colour and the named colour properties authored for it
// in `materials` ({"name": {"color": [...], "_Color0": [...], ...}}).
engine::Material& ReadMaterial(engine::Assets& assets, const Json& materials,
                               const std::string& name);

}  // namespace tessel::scenes
