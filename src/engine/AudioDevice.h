#pragma once

#include <string>

namespace engine {

using ClipId = int;
using VoiceId = int;
constexpr ClipId kNoClip = -1;
constexpr VoiceId kNoVoice = -1;

// The sound output. SDL_mixer on desktop; headless records what played.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Loads a clip from a WAV file; kNoClip when it cannot be read. `name` is how it is reported.
    virtual ClipId LoadClip(const std::string& path, const std::string& name) = 0;
    // Plays from the start; a voice plays one clip at a time.
    virtual VoiceId Play(ClipId clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual const std::string& ClipName(ClipId clip) const = 0;
};

}  // namespace engine
