/*
 * Drives SdlAudio through clip loading, playing and stopping, then through a failed device open.
 * The fixture builds a fresh player on the dummy driver for a test, writes a short WAV when a clip
 * is wanted and passes the returned clip id to Play, whose voice id goes on to IsPlaying and Stop.
 * The last test stands outside the fixture, since it needs the ALSA driver and a constructor that
 * throws.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "TestWav.h"

namespace {

using platform::SdlAudio;

// SDL_mixer on SDL's dummy audio driver: real channels, no sound card needed.
class SdlAudioTest : public ::testing::Test {
  protected:
    // Static because the member initializer of audio calls it while the fixture is still being
    // built. The hint has to precede the constructor, as SDL reads it when the audio subsystem
    // opens.
    static std::unique_ptr<SdlAudio> Open() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        return std::make_unique<SdlAudio>();
    }
    void TearDown() override {
        audio.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    engine::ClipId Clip(const std::string& name) {
        const std::string path = ::testing::TempDir() + "sdl_audio_" + name + ".wav";
        test_wav::WriteSilentWav(path, 22050, 22050);
        return audio->LoadClip(path, name);
    }
    std::unique_ptr<SdlAudio> audio = Open();
};

TEST_F(SdlAudioTest, ClipsKeepTheirNames) {
    const engine::ClipId a = Clip("place");
    const engine::ClipId b = Clip("clear");
    ASSERT_NE(a, engine::kNoClip);
    ASSERT_NE(b, engine::kNoClip);
    EXPECT_EQ(audio->ClipName(a), "place");
    EXPECT_EQ(audio->ClipName(b), "clear");
    EXPECT_EQ(audio->LoadClip(::testing::TempDir() + "none.wav", "none"), engine::kNoClip);
    EXPECT_EQ(audio->ClipName(engine::kNoClip), "");
}

TEST_F(SdlAudioTest, LoopingVoicePlaysUntilStopped) {
    const engine::VoiceId v = audio->Play(Clip("music"), 0.5f, true);
    ASSERT_NE(v, engine::kNoVoice);
    EXPECT_TRUE(audio->IsPlaying(v));
    audio->Stop(v);
    EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(SdlAudioTest, StaleVoiceDoesNotStopTheSoundThatTookItsChannel) {
    const engine::ClipId clip = Clip("loop");
    const engine::VoiceId first = audio->Play(clip, 1, true);
    audio->Stop(first);
    const engine::VoiceId second = audio->Play(clip, 1, true);
    ASSERT_NE(second, engine::kNoVoice);
    // The remainder modulo kChannels is the voice's channel, so equal remainders with different
    // ids show a reused channel. The old id must then neither stop nor report the new sound.
    EXPECT_EQ(second % SdlAudio::kChannels, first % SdlAudio::kChannels) << "same channel reused";
    audio->Stop(first);
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->IsPlaying(second));
}

TEST_F(SdlAudioTest, ThirtyTwoVoicesAtOnce) {
    const engine::ClipId clip = Clip("many");
    for (int i = 0; i < SdlAudio::kChannels; ++i) {
        ASSERT_NE(audio->Play(clip, 1, true), engine::kNoVoice) << i;
    }
    // The voices loop, so no channel frees itself meanwhile; with none left, Play refuses instead
    // of cutting off a running voice.
    EXPECT_EQ(audio->Play(clip, 1, true), engine::kNoVoice);
}

// A machine without a sound card, on any machine: ALSA with a configuration that names no
// device at all, so its default device cannot be found and the library has errors to tell.
TEST(SdlAudioNoCard, TheAlsaLibraryPrintsNothingWhileTheDeviceIsSought) {
    const std::string config = ::testing::TempDir() + "sdl_audio_no_card.conf";
    std::ofstream(config) << "# no devices\n";
    ASSERT_EQ(setenv("ALSA_CONFIG_PATH", config.c_str(), 1), 0);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");

    ::testing::internal::CaptureStderr();
    bool opened = true;
    try {
        SdlAudio audio;
    } catch (const std::runtime_error&) {
        opened = false;
    }
    // Taken before the expectations, so the capture has ended when a failure is reported.
    const std::string printed = ::testing::internal::GetCapturedStderr();

    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_FALSE(opened) << "no device was configured";
    EXPECT_EQ(printed, "");
}

}  // namespace
