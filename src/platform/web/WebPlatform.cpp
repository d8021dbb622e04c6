/*
 * Joins the game to a browser page: window, drawing, sound, input, frame time and links. The
 * constructor picks either SDL's WebGL renderer or a canvas drawn by the CPU, and calls about
 * drawing go to whichever exists. SDL's pointer events and calls from the page enter one queue,
 * which PollEvents plays into the frame's events in order, leaving for later what this frame will
 * not take. Sound goes through a recorder laid over SDL's audio or a silent device. EndFrame
 * measures the time since the previous one.
 */
#include "platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "platform/WebLink.h"
#include "platform/sdl/SdlWindowPixels.h"

namespace platform {

namespace {
// A longer gap counts as this much: after 3 seconds without a frame the game moves on by 0.1 s.
constexpr double kMaxFrameSeconds = 0.1;

// What the browser's WebGL names as its renderer (WEBGL_debug_renderer_info), on a canvas of
// its own; false when the page has no WebGL.
bool WebGlRenderer(std::string& name) {
    char buffer[256] = {};
    const int got = EM_ASM_INT(
        {
            try {
                // On a separate canvas, because one that has given a WebGL context will not give a
                // 2D one, which the CPU's drawing needs.
                const gl = document.createElement("canvas").getContext("webgl");
                if (!gl)
                    return -1;
                const info = gl.getExtension("WEBGL_debug_renderer_info");
                const named = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
                // Browsers limit the number of live WebGL contexts, so the probe's is given up at
                // once and not left to garbage collection.
                const lose = gl.getExtension("WEBGL_lose_context");
                if (lose)
                    lose.loseContext();
                stringToUTF8(named, $0, $1);
                return 1;
            } catch (e) {
                return -1;
            }
        },
        buffer, static_cast<int>(sizeof buffer));
    name = buffer;
    return got > 0;
}

// Where WebGL is itself drawn by the CPU (SwiftShader), or missing, the CPU drawing only what
// changed is much quicker: WebGL draws and sends the whole screen every frame.
RendererChoice ChooseDrawing(RendererMode mode) {
    std::string name;
    // In Software mode the && stops before the probe, so no WebGL context is made and the name
    // stays empty.
    const bool webgl = mode != RendererMode::Software && WebGlRenderer(name);
    return ChooseRenderer(mode, webgl ? "webgl" : "", name);
}

void SayDrawing(bool software) {
    EM_ASM({ Module.tesselDrawing = $0 ? "software" : "gpu"; }, software ? 1 : 0);
}

// The canvas's size in pixels, as SDL set it from the page's size and pixel ratio.
SDL_Point CanvasPixels() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    return {w, h};
}

// SDL gives up when the page has no audio: the game plays on without sound.
std::unique_ptr<SdlAudio> OpenAudio() {
    try {
        return std::make_unique<SdlAudio>();
    } catch (const std::runtime_error& e) {
        std::cerr << "warning: " << e.what() << "; the game plays without sound\n";
        return nullptr;
    }
}
}  // namespace

WebPlatform::WebPlatform(int width, int height, RendererMode mode) {
    // The page hands the game its back key (Escape, the browser's back); every other key
    // stays with the browser.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the page's video (SDL: ") +
                                 SDL_GetError() + ")");
    // At the page's own size from the start: the first fit then changes nothing (the CPU's
    // frame would be made again at once).
    const int pageWidth = EM_ASM_INT({ return Math.round(window.innerWidth); });
    const int pageHeight = EM_ASM_INT({ return Math.round(window.innerHeight); });
    if (pageWidth > 0 && pageHeight > 0) {
        width = pageWidth;
        height = pageHeight;
    }
    window_.reset(SDL_CreateWindow("Tessel", 0, 0, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_)
        throw std::runtime_error(std::string("cannot use the page's canvas (SDL: ") +
                                 SDL_GetError() + ")");
    choice_ = ChooseDrawing(mode);
    if (!choice_.software)
        sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    // WebGL may work on the probe's canvas and still fail on this one; the choice is then
    // rewritten to match, as its reason is printed below.
    if (!choice_.software && !sdlRenderer_)
        choice_ = {true, "software, WebGL could not be used on the canvas"};
    if (sdlRenderer_) {
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_.get());
    } else {
        // Canvas pixels, not the window's units: on a screen with 2 pixels per unit, a window 400
        // wide has a canvas 800 wide.
        const SDL_Point size = CanvasPixels();
        canvas_ = std::make_unique<SoftwareCanvas>(size.x, size.y);
    }
    SayDrawing(software());
    std::cout << "renderer: " << choice_.reason << "\n";
    sdlAudio_ = OpenAudio();
    if (!sdlAudio_)
        silentAudio_ = std::make_unique<NullAudio>();
    // Holds a reference to the device chosen here, so that device must outlive it; the destructor
    // drops the recorder first.
    recording_ = std::make_unique<RecordingAudio>(
        sdlAudio_ ? static_cast<engine::AudioDevice&>(*sdlAudio_) : *silentAudio_);
    lastFrameEnd_ = SDL_GetPerformanceCounter();
}

WebPlatform::~WebPlatform() {
    // Each goes before what it uses: the recorder before its device, the renderers before the
    // window, and the window before SDL's video is shut down.
    recording_.reset();
    sdlAudio_.reset();
    canvas_.reset();
    renderer_.reset();
    sdlRenderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

engine::Renderer& WebPlatform::renderer() {
    // The constructor sets exactly one of canvas_ and renderer_, so when this one is null the
    // other needs no check, here or in the methods below.
    if (canvas_)
        return *canvas_;
    return *renderer_;
}

engine::TextureFactory& WebPlatform::textures() {
    if (canvas_)
        return *canvas_;
    return *renderer_;
}

void WebPlatform::Invalidate() {
    if (canvas_)
        canvas_->Invalidate();
    else
        renderer_->Invalidate();
}

bool WebPlatform::LastFrameShown() const {
    return canvas_ ? canvas_->lastFrameShown() : renderer_->lastFrameShown();
}

void WebPlatform::FollowCanvas() {
    if (!canvas_)
        return;
    // Runs on every poll, which costs little: the canvas's Resize returns at once when the size is
    // the same. A size of 0 keeps the present frame.
    const SDL_Point size = CanvasPixels();
    if (size.x > 0 && size.y > 0)
        canvas_->Resize(size.x, size.y);
}

void WebPlatform::PollEvents(engine::PlatformEvents& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Take(e);
    FollowCanvas();
    frame_.Begin();
    std::size_t used = 0;
    // Stops at the first event the frame refuses, so order is kept: if the third of five is
    // refused, two are erased and three wait for the next poll.
    while (used < pending_.size() && Apply(pending_[used]))
        ++used;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    // Text does not queue with the pointer events: all that was typed since the last poll goes
    // into this frame.
    frame_.Type(typed_);
    typed_.clear();
    out = frame_.events();
}

// A touch arrives as both finger and mouse events; the mouse ones alone are the finger, and
// SDL makes them from the first finger only, so a second finger is not seen.
void WebPlatform::Take(const SDL_Event& e) {
    using Kind = Pending::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                pending_.push_back({Kind::Press, ToPixels(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pending_.push_back({Kind::Release, ToPixels(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            pending_.push_back({Kind::Move, ToPixels(e.motion.x, e.motion.y)});
            break;
        case SDL_WINDOWEVENT:
            Invalidate();
            break;
        case SDL_TEXTINPUT:
            typed_ += e.text.text;
            break;
        case SDL_KEYDOWN:
            // A held Backspace goes on erasing through its key repeats, while a held Return counts
            // once.
            if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)
                typed_ += '\b';
            else if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && !e.key.repeat)
                typed_ += '\n';
            break;
        default:
            break;
    }
}

bool WebPlatform::Apply(const Pending& p) {
    using Kind = Pending::Kind;
    switch (p.kind) {
        case Kind::Press:
            return frame_.Press(p.at);
        case Kind::Move:
            return frame_.Move(p.at);
        case Kind::Release:
            return frame_.Release(p.at);
        case Kind::Back:
            return frame_.Back();
        case Kind::Background:
            return frame_.ToBackground();
        case Kind::Foreground:
            Invalidate();
            return frame_.ToForeground();
    }
    return true;
}

// Calls from the page have their positions queued as given, in the frame's pixels, where SDL's go
// through ToPixels first.
void WebPlatform::Press(float x, float y) {
    pending_.push_back({Pending::Kind::Press, {x, y}});
}
void WebPlatform::Move(float x, float y) {
    pending_.push_back({Pending::Kind::Move, {x, y}});
}
// Where the finger is when the release comes up: the last press or move before it.
void WebPlatform::Release() {
    // Starts from the frame's last known pointer, for when no position is queued. With a press at
    // (10, 10) and a move to (40, 12) waiting, the release lands at (40, 12).
    engine::Vec2 at = frame_.events().pointer;
    for (const Pending& p : pending_)
        if (p.kind == Pending::Kind::Press || p.kind == Pending::Kind::Move ||
            p.kind == Pending::Kind::Release)
            at = p.at;
    pending_.push_back({Pending::Kind::Release, at});
}
void WebPlatform::Back() {
    pending_.push_back({Pending::Kind::Back, {}});
}
void WebPlatform::Background() {
    pending_.push_back({Pending::Kind::Background, {}});
}
void WebPlatform::Foreground() {
    pending_.push_back({Pending::Kind::Foreground, {}});
}

void WebPlatform::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    SDL_SetWindowSize(window_.get(), width, height);
    FollowCanvas();
    Invalidate();
}

engine::Vec2 WebPlatform::ToPixels(int x, int y) const {
    if (!canvas_)
        return WindowToPixels(window_.get(), sdlRenderer_.get(), x, y);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const engine::Vec2 out = canvas_->size();
    // Scales window units to frame pixels: x = 100 in a window 400 wide over a frame 800 wide
    // gives 200. A window side of 0 would mean dividing by zero, so that coordinate passes
    // unscaled.
    return {w > 0 ? static_cast<float>(x) * out.x / static_cast<float>(w) : static_cast<float>(x),
            h > 0 ? static_cast<float>(y) * out.y / static_cast<float>(h) : static_cast<float>(y)};
}

engine::Vec2 WebPlatform::ScreenSize() const {
    return canvas_ ? canvas_->size() : OutputSize(sdlRenderer_.get());
}

double WebPlatform::EndFrame(int /*targetFrameRate*/) {
    stats_.Count(frame_.events(), LastFrameShown());
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        std::min(static_cast<double>(now - lastFrameEnd_) / freq, kMaxFrameSeconds);
    // The whole gap is used up here, so what the cap cut off is dropped and not carried into the
    // next frame.
    lastFrameEnd_ = now;
    if (silentAudio_)
        silentAudio_->Advance(seconds);
    return seconds;
}

void WebPlatform::OpenURL(const std::string& url) {
    // A refused link is neither opened nor listed for TakeOpened.
    if (!AcceptWebLink(url))
        return;
    opened_.push_back(url);
    // With noopener the opened page gets no window.opener, and so no handle on the game's window.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

std::vector<std::string> WebPlatform::TakeOpened() {
    return std::exchange(opened_, {});
}

}  // namespace platform
