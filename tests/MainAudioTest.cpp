// The sound player: one source per listed id, the sound switch and the separate BG switch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "game/fx/MainAudio.h"
#include "game/fx/TypeAudio.h"

namespace {

using tessel::MainAudio;
using tessel::TypeAudio;

// The fixture loads a scene with one node holding a MainAudio. Its list is filled inside the Load
// callback, after AddComponent, so audioDict can only be built from the entries later than that.
class MainAudioTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    MainAudio* audio = nullptr;
    // All four volumes differ and none is 1, so a check can tell a restored volume from a plain
    // reset and from another entry's volume.
    std::vector<std::pair<TypeAudio, float>> authored = {{TypeAudio::SoundBG, 0.5f},
                                                         {TypeAudio::SoundScore, 0.7f},
                                                         {TypeAudio::SoundClick, 0.3f},
                                                         {TypeAudio::SoundLose, 0.9f}};

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            audio = &s.CreateNode("Audio").AddComponent<MainAudio>();
            for (auto [type, volume] : authored) {
                // The clip is loaded under the id's own name, which is what VoiceVolume and the
                // checks on played compare with.
                const engine::ClipId clip = fe.platform.fakeAudio().LoadClip(
                    std::string("sounds/") + tessel::ToString(type), tessel::ToString(type));
                audio->listInputAudio.push_back({type, clip, volume});
            }
        });
    }
    fakes::FakeAudioDevice& device() { return fe.platform.fakeAudio(); }
    // The volume the device was last given for the newest voice of that sound.
    float VoiceVolume(TypeAudio type) {
        // The search runs from the back because a restarted sound leaves its earlier, stopped
        // voice in the list. With no voice of that name the result is -1, which matches no
        // expected volume.
        const auto& voices = device().voices;
        for (auto it = voices.rbegin(); it != voices.rend(); ++it)
            if (device().ClipName(it->clip) == tessel::ToString(type))
                return it->volume;
        return -1;
    }
    // at() throws for an id without a source, so this may be asked only about the authored ids.
    bool Playing(TypeAudio type) const { return audio->audioDict.at(type)->isPlaying(); }
};

TEST_F(MainAudioTest, OneSourcePerEntryOnItsOwnNodeAndOnlyScoreLoops) {
    EXPECT_EQ(MainAudio::Main(), audio);
    ASSERT_EQ(audio->audioDict.size(), authored.size());
    for (auto [type, volume] : authored) {
        engine::AudioSource* source = audio->audioDict.at(type);
        EXPECT_EQ(&source->node(), &audio->node());
        EXPECT_FLOAT_EQ(source->volume(), volume);
        EXPECT_FLOAT_EQ(audio->vollumeData.at(type), volume);
        EXPECT_EQ(source->loop, type == TypeAudio::SoundScore) << tessel::ToString(type);
    }
    EXPECT_TRUE(device().played.empty());  // nothing plays by itself
}

TEST_F(MainAudioTest, PlayRestartsAndDifferentIdsOverlap) {
    audio->PlaySound(TypeAudio::SoundClick);
    audio->PlaySound(TypeAudio::SoundLose);
    audio->PlaySound(TypeAudio::SoundClick);
    EXPECT_EQ(device().played, (std::vector<std::string>{"SoundClick", "SoundLose", "SoundClick"}));
    EXPECT_TRUE(Playing(TypeAudio::SoundLose));
    EXPECT_TRUE(Playing(TypeAudio::SoundClick));
    // Voices stand in the order they were started: click, lose, click. Index 0 is therefore the
    // first click, which must have stopped while the other two run on.
    EXPECT_FALSE(device().voices[0].playing);  // the first click was restarted
}

TEST_F(MainAudioTest, SoundOffSilencesAndRefusesAllButBg) {
    audio->PlaySound(TypeAudio::SoundScore);
    audio->SoundOff();
    // This reads the device's voice, not the source: the switch has to reach a sound that is
    // already running, not just the next one.
    EXPECT_FLOAT_EQ(VoiceVolume(TypeAudio::SoundScore), 0);  // silent at once
    audio->PlaySound(TypeAudio::SoundClick);
    audio->PlaySound(TypeAudio::SoundBG);
    // The score is listed because it started before the switch went off; the click asked for
    // afterwards is missing, and the BG sound got through.
    EXPECT_EQ(device().played, (std::vector<std::string>{"SoundScore", "SoundBG"}));
    EXPECT_FLOAT_EQ(audio->audioDict.at(TypeAudio::SoundBG)->volume(), 0.5f);
}

TEST_F(MainAudioTest, SoundOnRestoresAuthoredVolumesNotOne) {
    audio->SoundOff();
    audio->SoundOn();
    // Setting one common volume would fail here for each of the four entries.
    for (auto [type, volume] : authored)
        EXPECT_FLOAT_EQ(audio->audioDict.at(type)->volume(), volume) << tessel::ToString(type);
    audio->PlaySound(TypeAudio::SoundClick);
    EXPECT_FLOAT_EQ(VoiceVolume(TypeAudio::SoundClick), 0.3f);
}

TEST_F(MainAudioTest, StopEndsTheLoopingScoreEvenWithSoundOff) {
    audio->PlaySound(TypeAudio::SoundScore);
    audio->SoundOff();
    // The score loops, so turning the sound off leaves it running unheard. Stopping must work
    // whatever the switch says, or it would be heard again at the next SoundOn.
    audio->StopSound(TypeAudio::SoundScore);
    EXPECT_FALSE(Playing(TypeAudio::SoundScore));
}

TEST_F(MainAudioTest, BgSwitchIsApartFromTheSoundSwitch) {
    audio->SoundBgOff();
    EXPECT_FLOAT_EQ(audio->audioDict.at(TypeAudio::SoundBG)->volume(), 0);
    EXPECT_FLOAT_EQ(audio->audioDict.at(TypeAudio::SoundClick)->volume(), 0.3f);
    audio->PlaySound(TypeAudio::SoundBG);
    audio->PlaySound(TypeAudio::SoundClick);
    // Only the BG request is refused; the click is played, its volume untouched by the BG switch.
    EXPECT_EQ(device().played, (std::vector<std::string>{"SoundClick"}));
    audio->SoundBgOn();
    EXPECT_FLOAT_EQ(audio->audioDict.at(TypeAudio::SoundBG)->volume(), 0.5f);
}

TEST_F(MainAudioTest, IdMissingFromTheListDoesNothing) {
    audio->PlaySound(TypeAudio::SoundOverBest);
    audio->StopSound(TypeAudio::SoundOverBest);
    EXPECT_TRUE(device().played.empty());
    // Counting instead of looking up shows that the two calls did not add an empty entry for the
    // unknown id.
    EXPECT_EQ(audio->audioDict.count(TypeAudio::SoundOverBest), 0u);
}

TEST_F(MainAudioTest, RegistryClearsWhenTheSceneGoes) {
    // Loading a second scene drops the first one, so the audio pointer is not touched after this
    // line.
    fe.Load([](engine::Scene&) {}, "empty");
    EXPECT_EQ(MainAudio::Main(), nullptr);
}

TEST(TypeAudioTest, EveryIdHasItsFixedValueAndName) {
    // The numbers and the spellings are both fixed, the "Soun" names included: inserting an id in
    // the middle or tidying a name breaks a row.
    const std::vector<std::pair<int, std::string>> table = {
        {0, "SoundBG"},       {1, "SoundScore"},    {2, "SoundClick"},        {3, "SoundLose"},
        {4, "SoundStop"},     {5, "SoundCollect"},  {6, "SoundPutFall"},      {7, "SoundBoom"},
        {8, "SoundBop"},      {9, "SoundPopup"},    {10, "SoundFinishVideo"}, {11, "SounCollect1"},
        {12, "SounCollect2"}, {13, "SounCollect3"}, {14, "SounReady"},        {15, "SounCollect4"},
        {16, "SounCollect5"}, {17, "SoundOverBest"}};
    for (const auto& [value, name] : table)
        EXPECT_EQ(tessel::ToString(static_cast<TypeAudio>(value)), name);
    // 18 is one past the last id. The result must be an empty string and not null, since
    // EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(tessel::ToString(static_cast<TypeAudio>(18)), "");
}

}  // namespace
