#pragma once
// Reading authored values out of the scene files. Every value the scenes use is in the file:
// a key that is missing, or holds the wrong kind of value, fails the load naming the key.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Gradient.h"
#include "engine/Math.h"

namespace engine {
class Assets;
class Material;
}  // namespace engine

namespace tessel::scenes {

using Json = nlohmann::json;

class Section;

// One scene file's values, and the keys the scene builders have read from it.
class SceneFile {
  public:
    SceneFile(std::string name, Json values);

    const std::string& name() const { return name_; }
    Json& values() { return values_; }
    Section Root() const;
    // The values in the file that nothing has read yet, as dotted paths ("camera.halfHeight").
    std::vector<std::string> Unread() const;

  private:
    friend class Section;
    std::string name_;
    Json values_;
    mutable std::set<std::string> read_;
};

// Reads assets/scenes/NAME.json; throws naming the file when it is missing or malformed.
SceneFile LoadSceneFile(const std::string& assetRoot, const std::string& name);

// An object of a scene file whose values are read by key.
class Section {
  public:
    Section(const SceneFile& file, const Json& values, std::string path);

    // A nested object.
    Section At(const std::string& key) const;
    // For parts a section may leave out (a motion widget, the sheen's switch).
    bool Has(const std::string& key) const;
    std::vector<std::string> Keys() const;

    float Float(const std::string& key) const;
    int Int(const std::string& key) const;
    bool Bool(const std::string& key) const;
    std::string String(const std::string& key) const;
    // A string that must be one of `options`.
    std::string Choice(const std::string& key, std::initializer_list<const char*> options) const;
    engine::Vec2 Vec2(const std::string& key) const;
    engine::Vec3 Vec3(const std::string& key) const;
    // [r, g, b] or [r, g, b, a]
    engine::Color Color(const std::string& key) const;
    // [[time, value, inTangent, outTangent], ...]
    engine::Curve Curve(const std::string& key) const;
    // A list of numbers; with `count`, exactly that many.
    std::vector<float> Floats(const std::string& key, std::size_t count = kAny) const;
    std::vector<int> Ints(const std::string& key) const;
    std::vector<std::string> Strings(const std::string& key, std::size_t count = kAny) const;
    static constexpr std::size_t kAny = static_cast<std::size_t>(-1);
    std::vector<engine::Vec2> Vec2s(const std::string& key, std::size_t count = kAny) const;
    // ["RRGGBB", ...]
    std::vector<engine::Color> HexColors(const std::string& key) const;

    const std::string& path() const { return path_; }

  private:
    // The value at `key`, counted as read; throws when it is not there.
    const Json& Value(const std::string& key) const;
    [[noreturn]] void Fail(const std::string& key, const char* expected) const;
    std::string PathOf(const std::string& key) const;

    const SceneFile* file_;
    const Json* values_;
    std::string path_;
};

// The shared material `name`, with the colour and the named colour properties authored for it
// in `materials` ({"name": {"color": [...], "_Color0": [...], ...}}).
engine::Material& ReadMaterial(engine::Assets& assets, const Section& materials,
                               const std::string& name);

}  // namespace tessel::scenes
