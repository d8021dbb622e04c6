/*
 * Stands in for the engine's platform, renderer, audio, codec and store so that tests can run it
 * without devices and inspect the results. A test sets input on the platform; PollEvents hands it
 * to the engine, and EndFrame answers with a fixed step instead of measured time. Draw and sound
 * calls end up in plain public fields that the test reads afterwards. Textures, clips and voices
 * are all identified by their index in a growing vector, so entries must not be removed or
 * reordered.
 */
#pragma once
// An engine on a fixed 1/60 s clock with no window, no sound and an in-memory store.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "platform/store/MemoryStore.h"

namespace testing_support {

class NullRenderer : public engine::Renderer, public engine::TextureFactory {
  public:
    // Keeps just the command count of the latest list, so the list need not outlive the call.
    void Present(const engine::DrawList& list) override { lastCommands = list.commands.size(); }
    bool Screenshot(const std::string&) override { return false; }
    engine::TextureId CreateTexture(const engine::Image& image) override {
        sizes.push_back({static_cast<float>(image.width), static_cast<float>(image.height)});
        return static_cast<engine::TextureId>(sizes.size() - 1);
    }
    // An id outside the vector gives 1 by 1 rather than zero, so a division by the size stays
    // finite.
    engine::Vec2 TextureSize(engine::TextureId id) const override {
        return id >= 0 && id < static_cast<int>(sizes.size()) ? sizes[id] : engine::Vec2{1, 1};
    }
    std::size_t lastCommands = 0;
    std::vector<engine::Vec2> sizes;
};

// Plays nothing; remembers what was asked.
class RecordingAudio : public engine::AudioDevice {
  public:
    engine::ClipId LoadClip(const std::string&, const std::string& name) override {
        names.push_back(name);
        return static_cast<engine::ClipId>(names.size() - 1);
    }
    engine::VoiceId Play(engine::ClipId clip, float volume, bool loop) override {
        // Logged by name, in call order; an unknown clip adds an empty string but still gets a
        // voice.
        played.push_back(ClipName(clip));
        voices.push_back({clip, volume, loop, true});
        return static_cast<engine::VoiceId>(voices.size() - 1);
    }
    void SetVolume(engine::VoiceId v, float volume) override {
        if (Valid(v))
            voices[v].volume = volume;
    }
    void Stop(engine::VoiceId v) override {
        if (Valid(v))
            voices[v].playing = false;
    }
    // No time passes for a voice: even one that does not loop counts as playing until Stop is
    // called.
    bool IsPlaying(engine::VoiceId v) const override { return Valid(v) && voices[v].playing; }
    const std::string& ClipName(engine::ClipId clip) const override {
        // Static because the method returns a reference, which must outlive the call.
        static const std::string none;
        return clip >= 0 && clip < static_cast<int>(names.size()) ? names[clip] : none;
    }
    struct Voice {
        engine::ClipId clip;
        float volume;
        bool loop;
        bool playing;
    };
    std::vector<std::string> names;
    std::vector<std::string> played;
    std::vector<Voice> voices;

  private:
    bool Valid(engine::VoiceId v) const { return v >= 0 && v < static_cast<int>(voices.size()); }
};

class NullCodec : public engine::ImageCodec {
  public:
    bool SavePng(const engine::Image&, const std::string&) override { return false; }
    std::optional<engine::Image> LoadPng(const std::string&) override { return std::nullopt; }
};

// Scripted events: set the fields, the next frame reports them once.
class TestPlatform : public engine::Platform {
  public:
    engine::Vec2 screen{540, 960};
    engine::PlatformEvents next;
    double step = 1.0 / 60.0;

    void PollEvents(engine::PlatformEvents& out) override {
        out = next;
        // Only the one-shot flags are cleared; pointer and pointerHeld carry over, so a press
        // stays held over later frames until Release.
        next.pointerPressed = next.pointerReleased = next.backKey = false;
        next.toBackground = next.toForeground = next.quit = false;
    }
    engine::Vec2 ScreenSize() const override { return screen; }
    double EndFrame(int) override { return step; }
    engine::Renderer& renderer() override { return renderer_; }
    engine::AudioDevice& audio() override { return audio_; }
    // The same object as renderer().
    engine::TextureFactory& textures() override { return renderer_; }
    void OpenURL(const std::string& url) override { opened.push_back(url); }

    void Press(engine::Vec2 p) {
        next.pointer = p;
        next.pointerHeld = true;
        next.pointerPressed = true;
    }
    void Move(engine::Vec2 p) { next.pointer = p; }
    // Called before the press has been polled, this makes one frame report both pressed and
    // released, with pointerHeld already false.
    void Release() {
        next.pointerHeld = false;
        next.pointerReleased = true;
    }

    RecordingAudio& recordingAudio() { return audio_; }
    std::vector<std::string> opened;

  private:
    NullRenderer renderer_;
    RecordingAudio audio_;
};

struct TestEngine {
    TestPlatform platform;
    platform::MemoryStore store;
    NullCodec codec;
    // Must stay last: members are initialised in declaration order, and this one is built from the
    // three above.
    engine::Engine engine{platform, store, codec, engine::EngineConfig{"", 7, 1.0}};
};

}  // namespace testing_support
