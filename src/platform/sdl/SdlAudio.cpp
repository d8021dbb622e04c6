/*
 * Plays loaded clips on a fixed set of SDL_mixer channels. LoadClip's id is an index into clips_,
 * which only grows until the destructor, so ids stay valid. Play takes the first idle channel and
 * builds a voice id from the channel and its play count; the other voice calls go through
 * ChannelOf, which turns away ids whose count is out of date.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {
int ToMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no audio device (SDL: ") + SDL_GetError() + ")");
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, since SDL_mixer's message lives in SDL's own
        // error buffer. The destructor doesn't run when a constructor throws, so the shutdown is
        // done here.
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no audio device (SDL_mixer: " + why + ")");
    }
    Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    // Every channel is halted first, so none is still playing a chunk when the chunks are freed.
    Mix_HaltChannel(-1);
    clips_.clear();  // chunks are freed while the device is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::ClipId SdlAudio::LoadClip(const std::string& path, const std::string& name) {
    SdlPtr<Mix_Chunk, Mix_FreeChunk> chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        return engine::kNoClip;
    }
    clips_.push_back({std::move(chunk), name});
    return static_cast<engine::ClipId>(clips_.size() - 1);
}

engine::VoiceId SdlAudio::Play(engine::ClipId clip, float volume, bool loop) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        return engine::kNoVoice;
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch)) {
            continue;
        }
        // Volume first, so the sound never starts at a channel's old level.
        Mix_Volume(ch, ToMixVolume(volume));
        if (Mix_PlayChannel(ch, clips_[static_cast<std::size_t>(clip)].chunk.get(), loop ? -1 : 0) <
            0) {
            return engine::kNoVoice;
        }
        ++plays_[static_cast<std::size_t>(ch)];
        // The first play on channel 3 gives 1 * 32 + 3 = 35, the next one there 67.
        return plays_[static_cast<std::size_t>(ch)] * kChannels + ch;
    }
    return engine::kNoVoice;  // every channel busy
}

int SdlAudio::ChannelOf(engine::VoiceId voice) const {
    if (voice < 0) {
        return -1;
    }
    const int ch = voice % kChannels;
    // For 35 this finds channel 3 and play 1; once that channel's count is 2, the id is stale and
    // gives -1. A finished sound keeps its match until the channel is reused, so IsPlaying also
    // asks the mixer.
    return plays_[static_cast<std::size_t>(ch)] == voice / kChannels ? ch : -1;
}

void SdlAudio::SetVolume(engine::VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_Volume(ch, ToMixVolume(volume));
    }
}

void SdlAudio::Stop(engine::VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
    }
}

bool SdlAudio::IsPlaying(engine::VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

const std::string& SdlAudio::ClipName(engine::ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        return noName_;
    }
    return clips_[static_cast<std::size_t>(clip)].name;
}

}  // namespace platform
