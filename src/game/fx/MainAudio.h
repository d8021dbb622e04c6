#pragma once

#include <map>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Component.h"
#include "game/fx/TypeAudio.h"

namespace engine {
class AudioSource;
}

namespace tessel {

// One authored entry of the sound list.
struct InputAudio {
    TypeAudio type = TypeAudio::SoundBG;
    engine::ClipId audioClip = engine::kNoClip;
    float vollume = 1;
};

// The game's one sound player: a source per id, muted or unmuted as a group.
class MainAudio : public engine::Component {
  public:
    static inline MainAudio* main = nullptr;
    static MainAudio* Main() { return main; }

    std::vector<InputAudio> listInputAudio;
    std::map<TypeAudio, engine::AudioSource*> audioDict;
    std::map<TypeAudio, float> vollumeData;
    bool isSoundOn = true;
    bool isSoundBgOn = true;

    ~MainAudio() override;
    void Awake() override;

    void PlaySound(TypeAudio type);
    void StopSound(TypeAudio type);
    void SoundOn();
    void SoundOff();
    void SoundBgOn();
    void SoundBgOff();
    void AddComponienAudioSources();
    void SetBGMusic();

  private:
    engine::AudioSource* SourceOf(TypeAudio type) const;
    void SetEffectVolumes(bool authored);
};

}  // namespace tessel
