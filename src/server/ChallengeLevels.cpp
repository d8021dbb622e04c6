/*
 * Opens the scene file, walks down to the target array and returns its length, with an unreadable
 * file, broken JSON or an unexpected shape all ending in nullopt.
 */
#include "server/ChallengeLevels.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace tessel::server {

std::optional<int> ChallengeLevels(const std::filesystem::path& assets) {
    std::ifstream in(assets / "scenes" / "main.json");
    if (!in)
        return std::nullopt;
    // The false turns exceptions off, so malformed text gives a discarded value to test for.
    const auto scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.is_object())
        return std::nullopt;
    const auto modes = scene.find("modes");
    if (modes == scene.end() || !modes->is_object())
        return std::nullopt;
    const auto targets = modes->find("challengeTargets");
    if (targets == modes->end() || !targets->is_array() || targets->empty())
        return std::nullopt;
    return static_cast<int>(targets->size());
}

}  // namespace tessel::server
