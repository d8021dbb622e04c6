#pragma once

#include <string>
#include <vector>

#include "engine/AudioDevice.h"

namespace platform {

// Plays through another device and remembers the names of the clips played, so a test in the
// browser can hear what the game played as the headless platform reports it.
class RecordingAudio final : public engine::AudioDevice {
  public:
    explicit RecordingAudio(engine::AudioDevice& device) : device_(device) {}

    engine::ClipId LoadClip(const std::string& path, const std::string& name) override {
        return device_.LoadClip(path, name);
    }
    engine::VoiceId Play(engine::ClipId clip, float volume, bool loop) override;
    void SetVolume(engine::VoiceId voice, float volume) override {
        device_.SetVolume(voice, volume);
    }
    void Stop(engine::VoiceId voice) override { device_.Stop(voice); }
    bool IsPlaying(engine::VoiceId voice) const override { return device_.IsPlaying(voice); }
    const std::string& ClipName(engine::ClipId clip) const override {
        return device_.ClipName(clip);
    }

    // Names of the clips played since the last call, in order.
    std::vector<std::string> TakePlayed();

  private:
    engine::AudioDevice& device_;
    std::vector<std::string> played_;
};

}  // namespace platform
