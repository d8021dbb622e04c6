#pragma once

#include "engine/AudioDevice.h"
#include "engine/Component.h"

namespace engine {

// One clip with its volume and loop flag. Playing again restarts it.
class AudioSource : public Component {
  public:
    ClipId clip = kNoClip;
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;
    void Play();
    void Stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void SetVolume(float v);

  private:
    float volume_ = 1;
    VoiceId voice_ = kNoVoice;
};

}  // namespace engine
