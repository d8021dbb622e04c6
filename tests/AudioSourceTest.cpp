// An audio source owns at most one voice: playing again restarts, volume reaches a live voice.
#include "engine/AudioSource.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Node.h"

namespace {

// Both sources sit on one node and belong to the scene, so the raw pointers are borrowed and serve
// only while the fake engine keeps that scene loaded. The intro starts during SetUp and takes
// voices[0], which makes the first play of source in a test voices[1].
struct AudioSourceTest : ::testing::Test {
    fakes::FakeEngine fake;
    engine::AudioSource* source = nullptr;
    engine::AudioSource* intro = nullptr;  // plays by itself when created

    fakes::FakeAudioDevice& audio() { return fake.platform.fakeAudio(); }

    void SetUp() override {
        // The flags are set inside the load callback because playOnAwake has to be in place before
        // the components awake; set after the load, it would come too late to start the intro.
        fake.Load([this](engine::Scene& s) {
            engine::Node& n = s.CreateNode("Audio");
            source = &n.AddComponent<engine::AudioSource>();
            source->clip = fake.engine.assets().GetClip("pop");
            intro = &n.AddComponent<engine::AudioSource>();
            intro->clip = fake.engine.assets().GetClip("intro");
            intro->loop = true;
            intro->playOnAwake = true;
        });
    }
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtCreationOnly) {
    EXPECT_EQ(audio().played, (std::vector<std::string>{"intro"}));
    EXPECT_TRUE(intro->isPlaying());
    EXPECT_TRUE(audio().voices[0].loop);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsOnOneVoice) {
    // No voice exists yet, so the source has to remember 0.4 and hand it to each voice it starts
    // later.
    source->SetVolume(0.4f);
    source->Play();
    source->Play();
    EXPECT_EQ(audio().played, (std::vector<std::string>{"intro", "pop", "pop"}));
    // Ended voices keep their entry: one for the intro and two for the pops make 3. The check is
    // fatal because the lines below index up to 2.
    ASSERT_EQ(audio().voices.size(), 3u);
    EXPECT_FALSE(audio().voices[1].playing);  // the first play was stopped
    EXPECT_TRUE(audio().voices[2].playing);
    EXPECT_FLOAT_EQ(audio().voices[2].volume, 0.4f);
    EXPECT_FALSE(audio().voices[2].loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(intro->isPlaying());  // other sources overlap freely
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingVoice) {
    source->Play();
    source->SetVolume(0);
    EXPECT_FLOAT_EQ(audio().voices.back().volume, 0);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    source->SetVolume(0.7f);
    EXPECT_FLOAT_EQ(audio().voices.back().volume, 0.7f);
    EXPECT_FLOAT_EQ(audio().voices[0].volume, 1);  // not the other source's voice
}

TEST_F(AudioSourceTest, StopEndsOnlyItsOwnVoice) {
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(audio().voices.back().playing);
    EXPECT_TRUE(intro->isPlaying());
    source->Stop();  // already stopped: nothing else changes
    EXPECT_TRUE(intro->isPlaying());
}

TEST_F(AudioSourceTest, NotPlayingOnceTheDeviceEndsTheVoice) {
    source->Play();
    // The fake's voice ids are indexes into voices, so size() - 1 is the pop just started. Ending
    // it on the device goes around the source, which therefore can't answer from a flag of its
    // own.
    audio().Stop(static_cast<engine::VoiceId>(audio().voices.size() - 1));  // the clip ran out
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipPlaysNothing) {
    source->clip = engine::kNoClip;
    source->Play();
    // The single entry is the intro's start from SetUp.
    EXPECT_EQ(audio().played.size(), 1u);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
