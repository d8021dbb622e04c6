/*
 * Creates an audio source on this node for each listed sound on Awake and then finds them by id to
 * play, stop or mute. Two switches gate it: one for SoundBG and one for the other ids. Muting sets
 * volumes to 0 and leaves the sources playing, so the listed volumes are kept in a map of their
 * own to be restored.
 */
#include "game/fx/MainAudio.h"

#include "engine/AudioSource.h"
#include "engine/Node.h"

namespace tessel {

MainAudio::~MainAudio() {
    // A later Awake may have put another player in main; that one must stay.
    if (main == this)
        main = nullptr;
}

void MainAudio::Awake() {
    AddComponienAudioSources();
    SetBGMusic();
    main = this;
}

void MainAudio::AddComponienAudioSources() {
    for (const InputAudio& entry : listInputAudio) {
        auto& source = node().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = entry.audioClip;
        source.SetVolume(entry.vollume);
        // If an id is listed twice both sources are created, but the maps keep the later one.
        vollumeData[entry.type] = entry.vollume;
        audioDict[entry.type] = &source;
    }
}

void MainAudio::SetBGMusic() {
    // SoundScore loops, so once played it runs until StopSound.
    if (engine::AudioSource* score = SourceOf(TypeAudio::SoundScore))
        score->loop = true;
}

engine::AudioSource* MainAudio::SourceOf(TypeAudio type) const {
    const auto it = audioDict.find(type);
    return it == audioDict.end() ? nullptr : it->second;
}

void MainAudio::PlaySound(TypeAudio type) {
    // A sound refused here is not remembered: switching on later restores volumes but starts
    // nothing.
    const bool switchOn = type == TypeAudio::SoundBG ? isSoundBgOn : isSoundOn;
    if (!switchOn)
        return;
    // An id missing from the list has no source: nothing to play.
    if (engine::AudioSource* source = SourceOf(type))
        source->Play();
}

void MainAudio::StopSound(TypeAudio type) {
    if (engine::AudioSource* source = SourceOf(type))
        source->Stop();
}

void MainAudio::SetEffectVolumes(bool authored) {
    for (const InputAudio& entry : listInputAudio) {
        // SoundBG has its own switch, so the effects switch must not touch its volume.
        if (entry.type == TypeAudio::SoundBG)
            continue;
        if (engine::AudioSource* source = SourceOf(entry.type))
            source->SetVolume(authored ? vollumeData[entry.type] : 0.0f);
    }
}

void MainAudio::SoundOn() {
    isSoundOn = true;
    SetEffectVolumes(true);
}

void MainAudio::SoundOff() {
    isSoundOn = false;
    SetEffectVolumes(false);
}

void MainAudio::SoundBgOn() {
    isSoundBgOn = true;
    // With no source the map is left alone; indexing it with an unlisted id would add an entry of
    // 0.
    if (engine::AudioSource* bg = SourceOf(TypeAudio::SoundBG))
        bg->SetVolume(vollumeData[TypeAudio::SoundBG]);
}

void MainAudio::SoundBgOff() {
    isSoundBgOn = false;
    if (engine::AudioSource* bg = SourceOf(TypeAudio::SoundBG))
        bg->SetVolume(0);
}

}  // namespace tessel
