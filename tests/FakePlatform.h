/*
 * Stands in for the screen, sound, textures, image files and key store, so a real engine can run
 * in a test without devices. Calls from the engine land in public containers that the test reads
 * back afterwards; texture, clip and voice ids are indexes into those vectors, so removing an
 * entry would break ids already handed out. FakeEngine ties the fakes to one engine. A test loads
 * a scene, scripts input through Press, Move, Release or `next`, runs a frame, then looks at what
 * was recorded.
 */
#pragma once
// A platform for engine tests: settable screen, a fixed 1/60 s step, and devices that record
// what they were asked (textures made, clips played, images in memory) instead of doing it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace fakes {

class FakeRenderer : public engine::Renderer {
  public:
    void Present(const engine::DrawList& list) override {
        // Copied, so the test can read the list after the frame; a later frame replaces it, while
        // `presented` counts them all.
        last = list;
        ++presented;
    }
    bool Screenshot(const std::string& path) override {
        // Notes the path and reports success; no file is written.
        screenshots.push_back(path);
        return true;
    }
    engine::DrawList last;
    int presented = 0;
    std::vector<std::string> screenshots;
};

class FakeTextureFactory : public engine::TextureFactory {
  public:
    engine::TextureId CreateTexture(const engine::Image& image) override {
        sizes.push_back({static_cast<float>(image.width), static_cast<float>(image.height)});
        // The index of the size just added: the first texture gets 0, the second 1. The pixels are
        // not kept.
        return static_cast<engine::TextureId>(sizes.size() - 1);
    }
    engine::Vec2 TextureSize(engine::TextureId id) const override {
        // A negative or too large id gives a default Vec2 instead of reading outside the vector.
        return id >= 0 && id < static_cast<int>(sizes.size()) ? sizes[id] : engine::Vec2{};
    }
    std::vector<engine::Vec2> sizes;  // by texture id
};

// Every clip loads unless its path is listed in `unreadable`; voices are never reused.
class FakeAudioDevice : public engine::AudioDevice {
  public:
    // What one Play call asked for. It stays in `voices` after Stop, so its volume and loop flag
    // can still be checked.
    struct Voice {
        engine::ClipId clip = engine::kNoClip;
        float volume = 0;
        bool loop = false;
        bool playing = false;
    };

    engine::ClipId LoadClip(const std::string& path, const std::string& name) override {
        // Noted before the check below, so failed attempts are listed too and this list can be
        // longer than `names`.
        loadedPaths.push_back(path);
        for (const std::string& bad : unreadable)
            if (bad == path)
                return engine::kNoClip;
        names.push_back(name);
        // Failed loads use up no id: if the second of three loads fails, the other two get 0 and
        // 1. Loading one path twice gives two ids.
        return static_cast<engine::ClipId>(names.size() - 1);
    }
    engine::VoiceId Play(engine::ClipId clip, float volume, bool loop) override {
        // An id out of range is noted as an empty name and still gets a voice, so played[i] and
        // voices[i] describe the same call.
        played.push_back(ClipName(clip));
        voices.push_back({clip, volume, loop, true});
        return static_cast<engine::VoiceId>(voices.size() - 1);
    }
    void SetVolume(engine::VoiceId v, float volume) override {
        if (Valid(v))
            voices[static_cast<std::size_t>(v)].volume = volume;
    }
    void Stop(engine::VoiceId v) override {
        // Clears the flag only. No time passes in this device, so a clip that does not loop also
        // counts as playing until it is stopped here.
        if (Valid(v))
            voices[static_cast<std::size_t>(v)].playing = false;
    }
    bool IsPlaying(engine::VoiceId v) const override {
        return Valid(v) && voices[static_cast<std::size_t>(v)].playing;
    }
    const std::string& ClipName(engine::ClipId clip) const override {
        // Returns a reference, so the fallback has to be a member and not a temporary. A reference
        // into `names` holds only until LoadClip adds another name.
        return clip >= 0 && clip < static_cast<int>(names.size())
                   ? names[static_cast<std::size_t>(clip)]
                   : none_;
    }
    std::vector<std::string> unreadable;
    std::vector<std::string> loadedPaths;
    std::vector<std::string> names;   // by clip id
    std::vector<std::string> played;  // clip names in play order
    std::vector<Voice> voices;        // by voice id

  private:
    bool Valid(engine::VoiceId v) const { return v >= 0 && v < static_cast<int>(voices.size()); }
    std::string none_;
};

// PNG files as images in memory, by path.
class FakeImageCodec : public engine::ImageCodec {
  public:
    bool SavePng(const engine::Image& image, const std::string& path) override {
        files[path] = image;
        return true;
    }
    std::optional<engine::Image> LoadPng(const std::string& path) override {
        // Hands out a copy, so changing the result leaves the stored image as it was. A test can
        // also put an image in `files` directly.
        if (auto it = files.find(path); it != files.end())
            return it->second;
        return std::nullopt;
    }
    std::map<std::string, engine::Image> files;
};

class FakeStore : public engine::KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override {
        // Ints and strings live in separate maps, so either one may hold the key. The maps are
        // keyed by std::string, hence the conversion from the view.
        return ints.contains(std::string(key)) || strings.contains(std::string(key));
    }
    int GetInt(std::string_view key, int fallback = 0) const override {
        // Looks among the ints only: a key stored as a string gives the fallback here.
        auto it = ints.find(std::string(key));
        return it != ints.end() ? it->second : fallback;
    }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        auto it = strings.find(std::string(key));
        return it != strings.end() ? it->second : std::string(fallback);
    }
    void SetInt(std::string_view key, int value) override { ints[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        strings[std::string(key)] = std::string(value);
    }
    // Applies the values and notes the keys of the batch, in order.
    void SetMany(const std::vector<engine::KeyValue>& values) override {
        // Added before the loop, so an empty batch leaves an empty entry and the number of entries
        // equals the number of SetMany calls.
        std::vector<std::string>& keys = batches.emplace_back();
        for (const engine::KeyValue& entry : values) {
            keys.push_back(entry.key);
            // get_if gives null when the entry does not hold an int; std::get then takes the
            // string.
            if (const int* i = std::get_if<int>(&entry.value)) {
                SetInt(entry.key, *i);
            } else {
                SetString(entry.key, std::get<std::string>(entry.value));
            }
        }
    }
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    // One list of keys per SetMany call; single SetInt and SetString calls are not noted here.
    std::vector<std::vector<std::string>> batches;
};

// Set `next` before a frame: PollEvents reports it once (the held pointer and its position
// carry over, the one-frame flags are cleared).
class FakePlatform : public engine::Platform {
  public:
    explicit FakePlatform(engine::Vec2 screenSize = {540, 960}) : screen(screenSize) {}

    void PollEvents(engine::PlatformEvents& out) override {
        // The copy comes before the clearing, or the frame would never see a press or release.
        out = next;
        next.pointerPressed = next.pointerReleased = next.backKey = false;
        next.toBackground = next.toForeground = next.quit = false;
    }
    engine::Vec2 ScreenSize() const override { return screen; }
    double EndFrame(int /*targetFrameRate*/) override {
        ++frames;
        // Returns at once, whatever rate was asked for; a test can change `step` to simulate
        // slower or faster frames.
        return step;
    }
    engine::Renderer& renderer() override { return renderer_; }
    engine::AudioDevice& audio() override { return audio_; }
    engine::TextureFactory& textures() override { return textures_; }
    void OpenURL(const std::string& url) override { opened.push_back(url); }

    // A scripted finger, reported by the next frame.
    void Press(engine::Vec2 p) {
        next.pointer = p;
        next.pointerHeld = true;
        next.pointerPressed = true;
    }
    void Move(engine::Vec2 p) { next.pointer = p; }
    // Leaves the position alone, so the finger lifts where it last was. Press and Release before
    // the same poll are reported together, with the pointer not held.
    void Release() {
        next.pointerHeld = false;
        next.pointerReleased = true;
    }

    FakeRenderer& fakeRenderer() { return renderer_; }
    FakeAudioDevice& fakeAudio() { return audio_; }
    FakeTextureFactory& fakeTextures() { return textures_; }

    engine::Vec2 screen;
    double step = 1.0 / 60.0;
    engine::PlatformEvents next;
    int frames = 0;
    std::vector<std::string> opened;

  private:
    FakeRenderer renderer_;
    FakeAudioDevice audio_;
    FakeTextureFactory textures_;
};

// An engine over the fakes; Load builds a one-off scene and awakes it.
struct FakeEngine {
    explicit FakeEngine(engine::Vec2 screenSize = {540, 960}, std::string assetRoot = "assets")
        : platform(screenSize),
          engine(platform, store, codec, engine::EngineConfig{std::move(assetRoot), 1, 1.0}) {}

    engine::Scene& Load(engine::Engine::SceneBuilder builder, const std::string& name = "test") {
        engine.RegisterScene(name, std::move(builder));
        return engine.LoadScene(name);
    }

    // Members are built in this order and destroyed in reverse, so the engine comes last: it is
    // given the other three and must not outlive them.
    FakePlatform platform;
    FakeStore store;
    FakeImageCodec codec;
    engine::Engine engine;
};

}  // namespace fakes
