/*
 * Keeps track of voices as a sound device would, but plays nothing. LoadClip measures a clip's
 * length, Play claims the first idle channel and notes when it will end, and time passes when
 * Advance is called. A voice id carries its channel and that channel's play count, which lets
 * later calls ignore ids from earlier plays. Started plays also go into a bounded log that
 * TakePlayed empties.
 */
#include "platform/headless/NullAudio.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

// The whole account up front: recording a play never allocates.
NullAudio::NullAudio() {
    played_.reserve(kPlayedKept);
}

engine::ClipId NullAudio::LoadClip(const std::string& path, const std::string& name) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        return engine::kNoClip;
    }
    SDL_FreeWAV(buffer);
    const double bytesPerSecond =
        static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    // At 44100 Hz, stereo, 16-bit, a second takes 176400 bytes, so 88200 bytes last 0.5 s. A zero
    // rate gives length 0 instead of a division by zero.
    clips_.push_back({name, bytesPerSecond > 0 ? length / bytesPerSecond : 0.0});
    return static_cast<engine::ClipId>(clips_.size() - 1);
}

bool NullAudio::Sounding(const Channel& c) const {
    // A stop ends even a loop, and at exactly endsAt the channel is free again.
    return !c.stopped && (c.loop || clock_ < c.endsAt);
}

engine::VoiceId NullAudio::Play(engine::ClipId clip, float volume, bool loop) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        return engine::kNoVoice;
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[static_cast<std::size_t>(ch)];
        if (Sounding(c)) {
            continue;
        }
        ++c.plays;
        c.loop = loop;
        c.stopped = false;
        c.endsAt = clock_ + clips_[static_cast<std::size_t>(clip)].seconds;
        c.volume = std::clamp(volume, 0.0f, 1.0f);
        Record(clip);
        // Were kChannels 8, play 3 on channel 2 would give 3 * 8 + 2 = 26; ChannelOf gets 2 back
        // from 26 % 8 and 3 from 26 / 8.
        return c.plays * kChannels + ch;
    }
    return engine::kNoVoice;  // every voice busy
}

int NullAudio::ChannelOf(engine::VoiceId voice) const {
    if (voice < 0) {
        return -1;
    }
    const int ch = voice % kChannels;
    return channels_[static_cast<std::size_t>(ch)].plays == voice / kChannels ? ch : -1;
}

void NullAudio::SetVolume(engine::VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) {
        channels_[static_cast<std::size_t>(ch)].volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void NullAudio::Stop(engine::VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) {
        channels_[static_cast<std::size_t>(ch)].stopped = true;
    }
}

bool NullAudio::IsPlaying(engine::VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Sounding(channels_[static_cast<std::size_t>(ch)]);
}

float NullAudio::Volume(engine::VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return IsPlaying(voice) ? channels_[static_cast<std::size_t>(ch)].volume : 0.0f;
}

const std::string& NullAudio::ClipName(engine::ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        // The result is a reference, so the fallback name has to be a member that outlives the
        // call.
        return noName_;
    }
    return clips_[static_cast<std::size_t>(clip)].name;
}

double NullAudio::ClipSeconds(engine::ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        return 0;
    }
    return clips_[static_cast<std::size_t>(clip)].seconds;
}

void NullAudio::Advance(double seconds) {
    clock_ += seconds;
}

// Once full, the newest play takes the place of the oldest.
void NullAudio::Record(engine::ClipId clip) {
    if (played_.size() < kPlayedKept) {
        played_.push_back(clip);
        return;
    }
    played_[oldest_] = clip;
    oldest_ = (oldest_ + 1) % kPlayedKept;
}

std::vector<std::string> NullAudio::TakePlayed() {
    std::vector<std::string> names;
    names.reserve(played_.size());
    for (std::size_t i = 0; i < played_.size(); ++i) {
        // Reads from the oldest play on. With room for 4 and plays a to e, the log holds e b c d
        // and oldest_ is 1, which gives b c d e.
        const engine::ClipId id = played_[(oldest_ + i) % played_.size()];
        names.push_back(clips_[static_cast<std::size_t>(id)].name);
    }
    played_.clear();
    // Record appends from index 0 again, so a leftover oldest_ would start the next read in the
    // middle.
    oldest_ = 0;
    return names;
}

}  // namespace platform
