#pragma once

#include <filesystem>
#include <optional>

namespace tessel::server {

// How many challenges the game has: the length of the authored target list in the main
// scene file under the asset folder. nullopt when the file or the list is missing.
std::optional<int> ChallengeLevels(const std::filesystem::path& assets);

}  // namespace tessel::server
