/*
 * Keeps colour and alpha keys in two separate sorted tracks and blends linearly between
 * neighbouring keys. Evaluate asks Locate for a segment and a weight in each track. Outside the
 * keys the nearest end key holds, and a track without keys keeps the value from white.
 */
#include "engine/Gradient.h"

namespace engine {

namespace {
// Keys stay sorted by time as they are added, so evaluation is one scan.
template <class Key, std::size_t N>
bool InsertSorted(std::array<Key, N>& keys, std::size_t& count, const Key& key) {
    if (count == N)
        return false;
    std::size_t i = count;
    // Strictly greater, so a key with an equal time goes after those already there.
    while (i > 0 && keys[i - 1].time > key.time) {
        keys[i] = keys[i - 1];
        --i;
    }
    keys[i] = key;
    ++count;
    return true;
}

// Index of the segment start and the blend towards the next key.
template <class Key, std::size_t N>
std::pair<std::size_t, float> Locate(const std::array<Key, N>& keys, std::size_t count, float t) {
    // Needs at least one key, which Evaluate checks first.
    if (t <= keys[0].time)
        return {0, 0};
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (t < keys[i + 1].time) {
            const float span = keys[i + 1].time - keys[i].time;
            // Keys at 0.2 and 0.6 with t at 0.3 give a weight of 0.1 / 0.4 = 0.25.
            return {i, span > 0 ? (t - keys[i].time) / span : 1};
        }
    }
    return {count - 1, 0};
}
}  // namespace

Gradient Gradient::Solid(Color c) {
    Gradient g;
    g.AddColorKey(0, c.r, c.g, c.b);
    g.AddAlphaKey(0, c.a);
    return g;
}

bool Gradient::AddColorKey(float time, float r, float g, float b) {
    return InsertSorted(colors_, colorCount_, ColorKey{time, r, g, b});
}

bool Gradient::AddAlphaKey(float time, float alpha) {
    return InsertSorted(alphas_, alphaCount_, AlphaKey{time, alpha});
}

Color Gradient::Evaluate(float t) const {
    Color out = Color::White();
    if (colorCount_ > 0) {
        const auto [i, k] = Locate(colors_, colorCount_, t);
        const ColorKey& a = colors_[i];
        // The last key has no successor and blends with itself.
        const ColorKey& b = colors_[i + 1 < colorCount_ ? i + 1 : i];
        out.r = LerpUnclamped(a.r, b.r, k);
        out.g = LerpUnclamped(a.g, b.g, k);
        out.b = LerpUnclamped(a.b, b.b, k);
    }
    if (alphaCount_ > 0) {
        const auto [i, k] = Locate(alphas_, alphaCount_, t);
        const AlphaKey& a = alphas_[i];
        const AlphaKey& b = alphas_[i + 1 < alphaCount_ ? i + 1 : i];
        out.a = LerpUnclamped(a.alpha, b.alpha, k);
    }
    return out;
}

}  // namespace engine
