#pragma once

#include <SDL_mixer.h>

#include <array>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "platform/sdl/SdlAlsaQuiet.h"
#include "platform/sdl/SdlDeleter.h"

namespace platform {

// Sound through SDL_mixer: each clip a chunk, each voice one of 32 mixer channels.
// A voice id also carries which play it was, so a stale voice never stops or reports the
// sound that later took its channel.
class SdlAudio final : public engine::AudioDevice {
  public:
    static constexpr int kChannels = 32;

    // Opens the audio device; throws std::runtime_error when there is none.
    SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    engine::ClipId LoadClip(const std::string& path, const std::string& name) override;
    engine::VoiceId Play(engine::ClipId clip, float volume, bool loop) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    const std::string& ClipName(engine::ClipId clip) const override;

  private:
    struct Clip {
        SdlPtr<Mix_Chunk, Mix_FreeChunk> chunk;
        std::string name;
    };
    // The channel of a voice still holding its play; -1 otherwise.
    int ChannelOf(engine::VoiceId voice) const;

    SdlAlsaQuiet alsaQuiet_;  // first in, last out: quiet from the probe to the close
    std::vector<Clip> clips_;
    std::string noName_;                  // what an unknown clip is called
    std::array<int, kChannels> plays_{};  // plays started on each channel so far
};

}  // namespace platform
