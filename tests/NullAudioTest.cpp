/*
 * Checks the silent audio device's bookkeeping: what it knows of a clip, which voices are
 * sounding, how loud they are, and which names were played. Each test writes short silent WAV
 * files, loads them for clip ids and plays those for voice ids. The tests move time on by hand
 * with Advance, so a clip's end can be placed to the hundredth of a second. TakePlayed hands over
 * the list of played names and starts a new one.
 */
#include "platform/headless/NullAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWav.h"

namespace {

using platform::NullAudio;

// GoogleTest builds a new fixture for each test, so clips, voices and the list of plays start
// empty every time.
class NullAudioTest : public ::testing::Test {
  protected:
    // A clip of `seconds` (at 1000 samples a second) under the test's temporary folder.
    engine::ClipId Clip(const std::string& name, double seconds) {
        // The name is part of the path, so two clips of one test need different names or the
        // second overwrites the first one's file.
        const std::string path = ::testing::TempDir() + "null_audio_" + name + ".wav";
        // 0.25 s becomes 250 samples. The cast drops fractions, so lengths should be whole
        // milliseconds.
        test_wav::WriteSilentWav(path, 1000, static_cast<std::uint32_t>(seconds * 1000));
        return audio.LoadClip(path, name);
    }
    NullAudio audio;
};

TEST_F(NullAudioTest, LoadClipReadsTheLengthAndName) {
    const engine::ClipId tap = Clip("tap", 0.25);
    const engine::ClipId music = Clip("music", 3.0);
    ASSERT_NE(tap, engine::kNoClip);
    ASSERT_NE(music, engine::kNoClip);
    EXPECT_EQ(audio.ClipName(tap), "tap");
    EXPECT_EQ(audio.ClipName(music), "music");
    // 250 samples at 1000 a second divide to exactly 0.25, so no wider tolerance is needed.
    EXPECT_DOUBLE_EQ(audio.ClipSeconds(tap), 0.25);
    EXPECT_DOUBLE_EQ(audio.ClipSeconds(music), 3.0);
}

TEST_F(NullAudioTest, UnreadableFileIsNoClip) {
    // Nothing writes this file; the load has to report failure by its return value.
    EXPECT_EQ(audio.LoadClip(::testing::TempDir() + "missing.wav", "missing"), engine::kNoClip);
    EXPECT_EQ(audio.ClipName(engine::kNoClip), "");
    EXPECT_EQ(audio.Play(engine::kNoClip, 1, false), engine::kNoVoice);
}

TEST_F(NullAudioTest, TakePlayedReturnsNamesInOrderThenClears) {
    const engine::ClipId a = Clip("place", 0.1);
    const engine::ClipId b = Clip("clear", 0.1);
    audio.Play(a, 1, false);
    audio.Play(b, 1, false);
    // Playing a clip again adds its name again, and neither volume nor looping keeps a play off
    // the list.
    audio.Play(a, 0.5f, true);
    EXPECT_EQ(audio.TakePlayed(), (std::vector<std::string>{"place", "clear", "place"}));
    EXPECT_TRUE(audio.TakePlayed().empty());
    audio.Play(b, 1, false);
    EXPECT_EQ(audio.TakePlayed(), (std::vector<std::string>{"clear"}));
}

// A run nobody reads (the headless demo) plays game after game: the account keeps the latest
// plays, in order, and never more of them.
TEST_F(NullAudioTest, TheAccountKeepsOnlyTheLatestPlays) {
    const std::vector<engine::ClipId> clips = {Clip("a", 0.01), Clip("b", 0.01), Clip("c", 0.01)};
    // Several times the limit plus 5, so old entries are dropped again and again and the end
    // doesn't fall on a multiple of the limit.
    const std::size_t plays = 3 * NullAudio::kPlayedKept + 5;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < plays; ++i) {
        const engine::ClipId clip = clips[i % clips.size()];
        ASSERT_NE(audio.Play(clip, 1, false), engine::kNoVoice);
        // Longer than the 0.01 s clip, so its voice ends before the next play. Without this the
        // channels would fill up and Play would return kNoVoice.
        audio.Advance(0.02);
        // The last kPlayedKept plays, from i = 2 x kPlayedKept + 5 on.
        if (i >= plays - NullAudio::kPlayedKept)
            expected.push_back(audio.ClipName(clip));
    }
    EXPECT_EQ(audio.TakePlayed(), expected);
    audio.Play(clips[2], 1, false);
    audio.Play(clips[0], 1, false);
    EXPECT_EQ(audio.TakePlayed(), (std::vector<std::string>{"c", "a"})) << "a fresh account";
}

TEST_F(NullAudioTest, OneShotPlaysForItsLengthLoopUntilStopped) {
    const engine::ClipId clip = Clip("pop", 0.5);
    const engine::VoiceId once = audio.Play(clip, 1, false);
    const engine::VoiceId looped = audio.Play(clip, 1, true);
    struct Step {
        double advance;
        bool oncePlaying;
    };
    // The steps add up to 0, 0.25, 0.49 and 0.51 s, close on both sides of the clip's 0.5 s.
    for (const Step& s : {Step{0.0, true}, Step{0.25, true}, Step{0.24, true}, Step{0.02, false}}) {
        audio.Advance(s.advance);
        EXPECT_EQ(audio.IsPlaying(once), s.oncePlaying) << "after +" << s.advance;
        EXPECT_TRUE(audio.IsPlaying(looped));
    }
    // 200 times the clip's length: only Stop ends a looping voice.
    audio.Advance(100);
    EXPECT_TRUE(audio.IsPlaying(looped));
    audio.Stop(looped);
    EXPECT_FALSE(audio.IsPlaying(looped));
}

TEST_F(NullAudioTest, StaleVoiceDoesNotTouchTheSoundThatTookItsPlace) {
    const engine::ClipId clip = Clip("drop", 0.5);
    // Looped, so that the voice ends by Stop alone and not by running out.
    const engine::VoiceId first = audio.Play(clip, 1, true);
    audio.Stop(first);
    const engine::VoiceId second = audio.Play(clip, 0.8f, true);
    ASSERT_NE(second, engine::kNoVoice);
    // A freed place may be used again, but the id must be new; otherwise the old id would reach
    // the new sound.
    EXPECT_NE(second, first);
    // Both calls use the ended voice's id and must do nothing: the second voice plays on at 0.8.
    audio.Stop(first);
    audio.SetVolume(first, 0.1f);
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_FLOAT_EQ(audio.Volume(second), 0.8f);
}

TEST_F(NullAudioTest, VolumeIsClampedToUnitRange) {
    const engine::ClipId clip = Clip("bg", 1);
    // Play clamps too, not just SetVolume.
    const engine::VoiceId v = audio.Play(clip, 2.0f, true);
    EXPECT_FLOAT_EQ(audio.Volume(v), 1.0f);
    for (const auto& [set, want] : {std::pair{0.3f, 0.3f}, {-1.0f, 0.0f}, {1.5f, 1.0f}}) {
        audio.SetVolume(v, set);
        EXPECT_FLOAT_EQ(audio.Volume(v), want) << set;
    }
}

TEST_F(NullAudioTest, ThirtyTwoVoicesAtOnceThenNone) {
    // Long enough that every voice is still sounding when the last channel is taken, as no time
    // passes in the loop.
    const engine::ClipId clip = Clip("long", 10);
    for (int i = 0; i < NullAudio::kChannels; ++i) {
        ASSERT_NE(audio.Play(clip, 1, false), engine::kNoVoice) << i;
    }
    // With all channels busy a new sound is refused; no playing voice is cut off to make room.
    EXPECT_EQ(audio.Play(clip, 1, false), engine::kNoVoice);
    // Exactly the clip's length: a voice has ended once its full time has passed, and its channel
    // is free again.
    audio.Advance(10);
    EXPECT_NE(audio.Play(clip, 1, false), engine::kNoVoice);
}

}  // namespace
