/*
 * Passes plays on to the wrapped device, noting each clip's name unless it is kNoClip; taking the
 * list empties it.
 */
#include "platform/web/RecordingAudio.h"

#include <utility>

namespace platform {

engine::VoiceId RecordingAudio::Play(engine::ClipId clip, float volume, bool loop) {
    if (clip != engine::kNoClip)
        played_.push_back(device_.ClipName(clip));
    return device_.Play(clip, volume, loop);
}

std::vector<std::string> RecordingAudio::TakePlayed() {
    return std::exchange(played_, {});
}

}  // namespace platform
