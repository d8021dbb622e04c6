#include "engine/AudioSource.h"

#include "engine/Engine.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake)
        Play();
}

void AudioSource::Play() {
    // One voice per source: playing again restarts rather than overlapping.
    Stop();
    if (clip == kNoClip)
        return;
    voice_ = engine().audio().Play(clip, volume_, loop);
}

void AudioSource::Stop() {
    if (voice_ == kNoVoice)
        return;
    engine().audio().Stop(voice_);
    voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const {
    return voice_ != kNoVoice && engine().audio().IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
    volume_ = v;
    // A muted sound goes silent at once, not only on its next play.
    if (voice_ != kNoVoice)
        engine().audio().SetVolume(voice_, v);
}

}  // namespace engine
