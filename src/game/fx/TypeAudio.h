#pragma once

#include <cstdint>

namespace tessel {

// Sound ids; the values are fixed.
enum class TypeAudio : std::int32_t {
    SoundBG = 0,
    SoundScore = 1,
    SoundClick = 2,
    SoundLose = 3,
    SoundStop = 4,
    SoundCollect = 5,
    SoundPutFall = 6,
    SoundBoom = 7,
    SoundBop = 8,
    SoundPopup = 9,
    SoundFinishVideo = 10,
    SounCollect1 = 11,
    SounCollect2 = 12,
    SounCollect3 = 13,
    SounReady = 14,
    SounCollect4 = 15,
    SounCollect5 = 16,
    SoundOverBest = 17,
};

inline constexpr int kTypeAudioCount = 18;

// The id's own name ("SoundBG", ...); "" for a value outside the list.
const char* ToString(TypeAudio type);

}  // namespace tessel
