#include "game/scenes/SceneJson.h"

#include <fstream>
#include <stdexcept>

#include "engine/Assets.h"
#include "engine/Material.h"

namespace tessel::scenes {

Json LoadSceneFile(const std::string& assetRoot, const std::string& name) {
    const std::string path = assetRoot + "/scenes/" + name + ".json";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("scene file not found: " + path);
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error("scene file is not valid JSON: " + path);
    return j;
}

float Float(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

int Int(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

namespace {
bool NumberArray(const Json& j, std::size_t atLeast) {
    if (!j.is_array() || j.size() < atLeast)
        return false;
    for (const auto& v : j)
        if (!v.is_number())
            return false;
    return true;
}
}  // namespace

engine::Vec2 ReadVec2(const Json& j, engine::Vec2 fallback) {
    if (!NumberArray(j, 2))
        return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

engine::Vec3 ReadVec3(const Json& j, engine::Vec3 fallback) {
    if (!NumberArray(j, 3))
        return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

engine::Color ReadColor(const Json& j, engine::Color fallback) {
    if (!NumberArray(j, 3))
        return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() > 3 ? j[3].get<float>() : 1.0f};
}

engine::Color HexColor(const std::string& hex) {
    unsigned v = 0;
    try {
        v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
    } catch (const std::exception&) {
        return engine::Color::White();
    }
    return {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1};
}

engine::Curve ReadCurve(const Json& j, const engine::Curve& fallback) {
    if (!j.is_array() || j.empty())
        return fallback;
    std::vector<engine::Keyframe> keys;
    for (const auto& k : j) {
        if (!NumberArray(k, 2))
            return fallback;
        keys.push_back({k[0].get<float>(), k[1].get<float>(),
                        k.size() > 2 ? k[2].get<float>() : 0.0f,
                        k.size() > 3 ? k[3].get<float>() : 0.0f});
    }
    return engine::Curve(std::move(keys));
}

engine::Material& ReadMaterial(engine::Assets& assets, const Json& materials,
                               const std::string& name) {
    engine::Material& m = assets.GetMaterial(name);
    const auto it = materials.is_object() ? materials.find(name) : materials.end();
    if (it == materials.end() || !it->is_object())
        return m;
    for (const auto& [key, value] : it->items()) {
        if (key == "color")
            m.color = ReadColor(value, m.color);
        else
            m.SetColor(key, ReadColor(value));
    }
    return m;
}

}  // namespace tessel::scenes
