/*
 * Parses a scene's JSON into a SceneFile and lets builders read it by key through Section, a light
 * view of one object in that file. A typed reader fetches its value through Value, which notes the
 * dotted path in the file's read_ set, then checks the kind and throws through Fail on a mismatch.
 * Unread later compares that set with the paths the file holds. Sections point into the SceneFile,
 * so it must stay in place, unmoved and unchanged, while they are in use.
 */
#include "game/scenes/SceneJson.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "engine/Assets.h"
#include "engine/Material.h"

namespace tessel::scenes {

namespace {

// Longer arrays pass too, so callers can look at size() for optional trailing entries. With
// atLeast 0 an empty array passes.
bool NumberArray(const Json& j, std::size_t atLeast) {
    if (!j.is_array() || j.size() < atLeast)
        return false;
    for (const auto& v : j)
        if (!v.is_number())
            return false;
    return true;
}

// Every value below `j`: an object's members in turn, anything else (an array too) whole.
void CollectPaths(const Json& j, const std::string& path, std::vector<std::string>& out) {
    // An empty object has no members to stand for it, so it is listed itself. For {"a": {"b": 1,
    // "c": [2, 3]}} the result is a.b and a.c.
    if (!j.is_object() || j.empty()) {
        out.push_back(path);
        return;
    }
    for (const auto& [key, value] : j.items())
        CollectPaths(value, path.empty() ? key : path + "." + key, out);
}

}  // namespace

SceneFile::SceneFile(std::string name, Json values)
    : name_(std::move(name)), values_(std::move(values)) {}

Section SceneFile::Root() const {
    return Section(*this, values_, "");
}

std::vector<std::string> SceneFile::Unread() const {
    std::vector<std::string> all, unread;
    CollectPaths(values_, "", all);
    // Matching is by exact path: a read of "camera" does not cover "camera.halfHeight", so a
    // member nobody asked for still shows up.
    for (const std::string& path : all)
        if (!read_.contains(path))
            unread.push_back(path);
    return unread;
}

SceneFile LoadSceneFile(const std::string& assetRoot, const std::string& name) {
    const std::string path = assetRoot + "/scenes/" + name + ".json";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("scene file not found: " + path);
    // With exceptions off, bad text gives a discarded value instead of a parser error, so the
    // message thrown below can carry the path. The object check also turns away a top-level list
    // or number, which has no keys to look up.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error("scene file is not valid JSON: " + path);
    return SceneFile(name + ".json", std::move(j));
}

Section::Section(const SceneFile& file, const Json& values, std::string path)
    : file_(&file), values_(&values), path_(std::move(path)) {}

std::string Section::PathOf(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

// Looks the key up again to tell a missing value from one of the wrong kind; expected appears only
// in the second message. It throws on both paths, which is why callers go on without a return
// after it.
void Section::Fail(const std::string& key, const char* expected) const {
    const std::string where = "scene file " + file_->name();
    if (!values_->contains(key))
        throw std::runtime_error(where + " is missing \"" + PathOf(key) + "\"; add it to the file");
    throw std::runtime_error(where + " has \"" + PathOf(key) + "\" that is not " + expected +
                             "; correct it in the file");
}

const Json& Section::Value(const std::string& key) const {
    const auto it = values_->find(key);
    if (it == values_->end())
        Fail(key, "");
    // Marked before the caller checks the kind; read_ is mutable so that a const Section can do
    // it. Reading a key twice leaves one entry.
    file_->read_.insert(PathOf(key));
    return *it;
}

Section Section::At(const std::string& key) const {
    const Json& j = Value(key);
    if (!j.is_object())
        Fail(key, "an object");
    return Section(*file_, j, PathOf(key));
}

// Leaves the key unmarked, so a part that is tested for but not read stays in Unread. A key
// holding null counts as present.
bool Section::Has(const std::string& key) const {
    return values_->contains(key);
}

std::vector<std::string> Section::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_->items())
        keys.push_back(key);
    return keys;
}

float Section::Float(const std::string& key) const {
    const Json& j = Value(key);
    if (!j.is_number())
        Fail(key, "a number");
    return j.get<float>();
}

int Section::Int(const std::string& key) const {
    const Json& j = Value(key);
    // A number written as 3.0 is parsed as floating point and is refused here, though Float takes
    // both 3 and 3.0.
    if (!j.is_number_integer())
        Fail(key, "a whole number");
    return j.get<int>();
}

bool Section::Bool(const std::string& key) const {
    const Json& j = Value(key);
    if (!j.is_boolean())
        Fail(key, "true or false");
    return j.get<bool>();
}

std::string Section::String(const std::string& key) const {
    const Json& j = Value(key);
    if (!j.is_string())
        Fail(key, "a string");
    return j.get<std::string>();
}

std::string Section::Choice(const std::string& key,
                            std::initializer_list<const char*> options) const {
    const std::string value = String(key);
    std::string expected;
    for (const char* option : options) {
        if (value == option)
            return value;
        expected += (expected.empty() ? "\"" : " or \"") + std::string(option) + "\"";
    }
    Fail(key, expected.c_str());
}

engine::Vec2 Section::Vec2(const std::string& key) const {
    const Json& j = Value(key);
    if (!NumberArray(j, 2))
        Fail(key, "a pair of numbers");
    return {j[0].get<float>(), j[1].get<float>()};
}

engine::Vec3 Section::Vec3(const std::string& key) const {
    const Json& j = Value(key);
    if (!NumberArray(j, 3))
        Fail(key, "three numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

engine::Color Section::Color(const std::string& key) const {
    const Json& j = Value(key);
    if (!NumberArray(j, 3))
        Fail(key, "a colour of three or four numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() > 3 ? j[3].get<float>() : 1.0f};
}

engine::Curve Section::Curve(const std::string& key) const {
    const Json& j = Value(key);
    // A keyframe needs time and value; tangents left out become 0, so [0, 1] is time 0, value 1
    // and flat on both sides.
    if (!j.is_array() || j.empty())
        Fail(key, "a curve of keyframes");
    std::vector<engine::Keyframe> keys;
    for (const auto& k : j) {
        if (!NumberArray(k, 2))
            Fail(key, "a curve of keyframes");
        keys.push_back({k[0].get<float>(), k[1].get<float>(),
                        k.size() > 2 ? k[2].get<float>() : 0.0f,
                        k.size() > 3 ? k[3].get<float>() : 0.0f});
    }
    return engine::Curve(std::move(keys));
}

std::vector<float> Section::Floats(const std::string& key, std::size_t count) const {
    const Json& j = Value(key);
    if (!NumberArray(j, 0) || (count != kAny && j.size() != count))
        Fail(key, count == kAny ? "a list of numbers" : "a list of that many numbers");
    return j.get<std::vector<float>>();
}

std::vector<int> Section::Ints(const std::string& key) const {
    const Json& j = Value(key);
    if (!j.is_array())
        Fail(key, "a list of whole numbers");
    for (const auto& v : j)
        if (!v.is_number_integer())
            Fail(key, "a list of whole numbers");
    return j.get<std::vector<int>>();
}

std::vector<std::string> Section::Strings(const std::string& key, std::size_t count) const {
    const Json& j = Value(key);
    if (!j.is_array() || (count != kAny && j.size() != count))
        Fail(key, count == kAny ? "a list of strings" : "a list of that many strings");
    for (const auto& v : j)
        if (!v.is_string())
            Fail(key, "a list of strings");
    return j.get<std::vector<std::string>>();
}

std::vector<engine::Vec2> Section::Vec2s(const std::string& key, std::size_t count) const {
    const Json& j = Value(key);
    if (!j.is_array() || (count != kAny && j.size() != count))
        Fail(key, count == kAny ? "a list of number pairs" : "a list of that many number pairs");
    std::vector<engine::Vec2> out;
    for (const auto& v : j) {
        if (!NumberArray(v, 2))
            Fail(key, "a list of number pairs");
        out.push_back({v[0].get<float>(), v[1].get<float>()});
    }
    return out;
}

std::vector<engine::Color> Section::HexColors(const std::string& key) const {
    std::vector<engine::Color> out;
    for (const std::string& hex : Strings(key)) {
        unsigned v = 0;
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // from_chars stops quietly at the first character that is not a hex digit, so the end test
        // is what rejects "12345G", and the length test is what rejects "FFF". "FF8000" gives red
        // 255/255 = 1, green 128/255 = about 0.5 and blue 0.
        if (hex.size() != 6 || error != std::errc() || end != hex.data() + hex.size())
            Fail(key, "a list of RRGGBB colours");
        out.push_back(
            {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1});
    }
    return out;
}

engine::Material& ReadMaterial(engine::Assets& assets, const Section& materials,
                               const std::string& name) {
    // This is a reference to the shared material, so the colours set here reach whatever else
    // draws with it. The section's keys are all read as colours, and a value of another kind fails
    // the load.
    engine::Material& m = assets.GetMaterial(name);
    const Section authored = materials.At(name);
    for (const std::string& key : authored.Keys()) {
        if (key == "color")
            m.color = authored.Color(key);
        else
            m.SetColor(key, authored.Color(key));
    }
    return m;
}

}  // namespace tessel::scenes
