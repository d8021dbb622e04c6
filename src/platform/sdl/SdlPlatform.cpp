#include "platform/sdl/SdlPlatform.h"

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "platform/WebLink.h"
#include "platform/sdl/SdlWindowPixels.h"

#include <SDL_opengl.h>

namespace platform {

namespace {
// Longest step EndFrame reports: after a stall of two seconds the game still moves on by 0.1.
constexpr double kMaxFrameSeconds = 0.1;

// What the current GL context reports as its renderer ("llvmpipe (LLVM 15.0.6, 256 bits)");
// empty without a context.
std::string CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) {
        return {};
    }
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

#ifndef __EMSCRIPTEN__
constexpr std::chrono::seconds kProbeWait{5};
#endif

// The accelerated renderer this display gives and the GL renderer behind it, asked in a
// child process before this one opens the display: a GL that draws on the CPU, once loaded,
// holds its compiler and rasteriser (some 70 MB) for the rest of the game. False when no
// child could be asked.
bool ProbeAcceleratedInChild(std::string& accelerated, std::string& gl) {
#ifdef __EMSCRIPTEN__
    (void)accelerated;
    (void)gl;
    return false;  // a page has no child processes
#else
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
            SDL_Renderer* renderer =
                window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            SDL_RendererInfo info{};
            if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                !(info.flags & SDL_RENDERER_SOFTWARE) && info.name) {
                out = std::string(info.name) + "\n" + CurrentGlRenderer();
            }
        }
        for (std::size_t at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) {
                break;
            }
            at += static_cast<std::size_t>(n);
        }
        _exit(0);  // nothing of the game's own is torn down here
    }
    close(fds[1]);
    std::string got;
    char buffer[256];
    // A driver that hangs in the child must not hold the game: past the wait the child is
    // stopped and the game asks in its own process, as it did before.
    const auto deadline = std::chrono::steady_clock::now() + kProbeWait;
    bool answered = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&wait, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            answered = n == 0;
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (!answered) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    const std::size_t cut = got.find('\n');
    accelerated = got.substr(0, cut);
    gl = cut == std::string::npos ? std::string() : got.substr(cut + 1);
    return true;
#endif
}

}  // namespace

SdlPlatform::SdlPlatform(int width, int height, bool fullscreen, RendererMode mode) {
    // Asked before this process opens the display: the child must not share its connection.
    std::string probedAccelerated, probedGl;
    probed_ = mode == RendererMode::Auto && ProbeAcceleratedInChild(probedAccelerated, probedGl);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("no display available (SDL: ") + SDL_GetError() +
                                 "); run with --headless or set DISPLAY");
    }
    // With no window system SDL quietly opens an invisible window; only when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && (!wanted || driver != wanted)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no display available (SDL: only the " + driver +
                                 " video driver); run with --headless or set DISPLAY");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_.reset(SDL_CreateWindow("Tessel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)));
    if (!window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window (SDL: " + why +
                                 "); run with --headless or set DISPLAY");
    }
    MakeRenderer(mode, probedAccelerated, probedGl);
    if (!sdlRenderer_) {
        const std::string why = SDL_GetError();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot draw in the window (SDL: " + why + ")");
    }
    try {
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_.get());
        if (choice_.software) {
            renderer_->ShowOnWindowSurface(window_.get());
        }
    } catch (...) {
        sdlRenderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    try {
        sdlAudio_ = std::make_unique<SdlAudio>();
    } catch (const std::runtime_error& e) {
        std::cerr << "warning: " << e.what() << "; the game plays without sound\n";
        silentAudio_ = std::make_unique<NullAudio>();
    }
    lastFrameEnd_ = SDL_GetPerformanceCounter();
}

void SdlPlatform::MakeRenderer(RendererMode mode, const std::string& probedAccelerated,
                               const std::string& probedGl) {
    std::string accelerated = probedAccelerated, gl = probedGl;
    if (!probed_ && mode != RendererMode::Software) {
        sdlRenderer_.reset(SDL_CreateRenderer(
            window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        SDL_RendererInfo info{};
        // SDL_RENDER_DRIVER=software hands back its software renderer even when asked for
        // an accelerated one: that is none.
        if (sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_.get(), &info) == 0 &&
            !(info.flags & SDL_RENDERER_SOFTWARE)) {
            accelerated = info.name;
            gl = CurrentGlRenderer();
        }
    }
    choice_ = ChooseRenderer(mode, accelerated, gl);
    if (!choice_.software && probed_) {
        sdlRenderer_.reset(SDL_CreateRenderer(
            window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!sdlRenderer_) {
            choice_ = ChooseRenderer(mode, "", "");  // the child's answer no longer holds
        }
    }
    if (!choice_.software) {
        return;
    }
    // Our software frame onto the window's own surface, with no GL in between: SDL would
    // otherwise put the surface in a GL texture.
    sdlRenderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
}

// Users go before what they use: the drawing code before the SDL renderer, that before its window,
// and the window before the video subsystem.
SdlPlatform::~SdlPlatform() {
    sdlAudio_.reset();
    renderer_.reset();
    sdlRenderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

engine::AudioDevice& SdlPlatform::audio() {
    if (silentAudio_) {
        return *silentAudio_;
    }
    return *sdlAudio_;
}

// Each call starts a new frame_ and fills it until the queue is empty, a quit arrives or an event
// is refused. Whatever was not polled waits in SDL's queue.
void SdlPlatform::PollEvents(engine::PlatformEvents& out) {
    frame_.Begin();
    bool open = true;
    if (held_) {
        // The held event came before everything still queued, so nothing else is polled until it
        // is accepted. If it is refused again, it stays held.
        open = Apply(*held_);
        if (open) {
            held_.reset();
        }
    }
    SDL_Event e;
    while (open && !frame_.events().quit && SDL_PollEvent(&e)) {
        if (!Apply(e)) {
            held_ = e;
            open = false;
        }
    }
    out = frame_.events();
}

// Returns false when frame_ cannot take the event in this frame, which makes PollEvents hold it.
// Events of no interest return true, or they would block the queue.
bool SdlPlatform::Apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return frame_.Quit();
        case SDL_APP_WILLENTERBACKGROUND:
            return frame_.ToBackground();
        case SDL_APP_DIDENTERFOREGROUND:
            return frame_.ToForeground();
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return frame_.ToBackground();
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    renderer_->Invalidate();
                    return frame_.ToForeground();
                // What the window showed may be gone: the next frame is drawn even if unchanged.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                    renderer_->Invalidate();
                    return true;
                default:
                    return true;
            }
        case SDL_KEYDOWN:
            return ApplyKey(e.key);
        case SDL_TEXTINPUT:
            return frame_.Type(e.text.text);
        // A touch arrives as both finger and mouse events; the mouse ones alone are the finger.
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons are accepted and dropped.
            if (e.button.button == SDL_BUTTON_LEFT) {
                return frame_.Press(ToPixels(e.button.x, e.button.y));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                return frame_.Release(ToPixels(e.button.x, e.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            return frame_.Move(ToPixels(e.motion.x, e.motion.y));
        default:
            return true;
    }
}

// The order of the tests matters: backspace comes before the repeat check so that its repeats get
// through, while a held Enter types one newline and a held F11 toggles once.
bool SdlPlatform::ApplyKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    // A held backspace keeps erasing, as in any text field.
    if (code == SDL_SCANCODE_BACKSPACE) {
        return frame_.Type("\b");
    }
    if (key.repeat) {
        return true;
    }
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        return frame_.Back();
    }
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    // Alt with Enter is tested before plain Enter, so the shortcut does not also type a newline.
    if (code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        SetFullscreen(!fullscreen());
    } else if (enter) {
        return frame_.Type("\n");
    }
    return true;
}

bool SdlPlatform::fullscreen() const {
    // The desktop fullscreen flag contains the plain fullscreen bit, so this mask catches both
    // kinds.
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::SetFullscreen(bool on) {
    if (on == fullscreen()) {
        return;
    }
    // Over the desktop at its own mode: no mode switch, and the game refits to the new size.
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::cerr << "warning: cannot switch fullscreen (SDL: " << SDL_GetError() << ")\n";
    }
    renderer_->Invalidate();
}

// Mouse events come in window units, which can differ from output pixels on a high-DPI display.
engine::Vec2 SdlPlatform::ToPixels(int x, int y) const {
    return WindowToPixels(window_.get(), sdlRenderer_.get(), x, y);
}

engine::Vec2 SdlPlatform::ScreenSize() const {
    return OutputSize(sdlRenderer_.get());
}

// Call once at the end of each frame. Returns the seconds since the previous call, sleep included;
// a rate of zero or less means no sleep.
double SdlPlatform::EndFrame(int targetFrameRate) {
    stats_.Count(frame_.events(), renderer_->lastFrameShown());
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto elapsed = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - lastFrameEnd_) / freq;
    };
    if (targetFrameRate > 0) {
        // A shown frame was paced by vsync where the renderer has it; the rest of the frame
        // (all of it when nothing changed) is slept, not spun: the events wait in SDL's queue.
        const double left = 1.0 / targetFrameRate - elapsed();
        if (left > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    // Measured again after the sleep, which may last longer than asked.
    const double seconds = std::min(elapsed(), kMaxFrameSeconds);
    lastFrameEnd_ = SDL_GetPerformanceCounter();
    if (silentAudio_) {
        // Gets the same capped step that the game receives, so the two advance together.
        silentAudio_->Advance(seconds);
    }
    return seconds;
}

// A link that AcceptWebLink turns down is dropped without a message; a failure to open one only
// warns.
void SdlPlatform::OpenURL(const std::string& url) {
    if (!AcceptWebLink(url))
        return;
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "warning: cannot open " << url << " (SDL: " << SDL_GetError() << ")\n";
    }
}

}  // namespace platform
