#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"

namespace platform {

// Plays nothing but keeps the account of what played: which clips, on which voices, how
// loud, and for how long. A one-shot voice plays for its clip's length on this device's own
// clock (advanced by the headless frame step); a looping voice plays until stopped. Like the
// mixer, there are 32 voices and a stale voice id never touches a later sound.
class NullAudio final : public engine::AudioDevice {
  public:
    static constexpr int kChannels = 32;
    // The account keeps the latest plays only: a run nobody reads (the demo) stays the same size.
    static constexpr std::size_t kPlayedKept = 4096;

    NullAudio();

    // Reads the WAV file's length; kNoClip when it is not a readable WAV.
    engine::ClipId LoadClip(const std::string& path, const std::string& name) override;
    engine::VoiceId Play(engine::ClipId clip, float volume, bool loop) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    const std::string& ClipName(engine::ClipId clip) const override;

    // Moves the clock on; one-shot voices end when their clip's length has passed.
    void Advance(double seconds);
    // Names of the clips played since the last call, in order (the latest kPlayedKept).
    std::vector<std::string> TakePlayed();
    // Volume of a playing voice, 0 when it is not playing.
    float Volume(engine::VoiceId voice) const;
    double ClipSeconds(engine::ClipId clip) const;

  private:
    struct Clip {
        std::string name;
        double seconds = 0;
    };
    struct Channel {
        int plays = 0;  // plays started on this channel so far
        bool loop = false;
        bool stopped = true;
        double endsAt = 0;
        float volume = 0;
    };
    int ChannelOf(engine::VoiceId voice) const;
    bool Sounding(const Channel& c) const;
    void Record(engine::ClipId clip);

    std::vector<Clip> clips_;
    std::array<Channel, kChannels> channels_{};
    std::vector<engine::ClipId> played_;  // a ring once full
    std::size_t oldest_ = 0;              // where the ring starts
    double clock_ = 0;
    std::string noName_;  // what an unknown clip is called
};

}  // namespace platform
