/*
 * Looks a sound's name up in a table indexed by the enum value, so the names must stand in enum
 * order.
 */
#include "game/fx/TypeAudio.h"

#include <array>

namespace tessel {

const char* ToString(TypeAudio type) {
    // A missing entry would still compile and leave a null pointer at the end.
    static constexpr std::array<const char*, kTypeAudioCount> kNames = {
        "SoundBG",          "SoundScore",   "SoundClick",   "SoundLose",    "SoundStop",
        "SoundCollect",     "SoundPutFall", "SoundBoom",    "SoundBop",     "SoundPopup",
        "SoundFinishVideo", "SounCollect1", "SounCollect2", "SounCollect3", "SounReady",
        "SounCollect4",     "SounCollect5", "SoundOverBest"};
    const auto i = static_cast<int>(type);
    return i >= 0 && i < kTypeAudioCount ? kNames[i] : "";
}

}  // namespace tessel
