/*
 * Runs the game without a window, drawing into an in-memory SDL surface. The input methods append
 * to a script; PollEvents starts a frame, applies script entries in order until the frame refuses
 * one, and hands out the collected events. EndFrame then counts that frame and advances the null
 * audio by the same step it returns, so sound and game time move together. Links that pass the web
 * check are kept in a list instead of being opened.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <stdexcept>
#include <utility>

#include "platform/WebLink.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(int width, int height, double step) : step_(step) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("screen size must be positive, got " + std::to_string(width) +
                                 "x" + std::to_string(height));
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        throw std::runtime_error(std::string("cannot make the off-screen surface (SDL: ") +
                                 SDL_GetError() + ")");
    }
    sdlRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdlRenderer_) {
        throw std::runtime_error(std::string("cannot make the software renderer (SDL: ") +
                                 SDL_GetError() + ")");
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_.get());
    renderer_->softwareFrame()->SetTarget(surface_.get());
    script_.reserve(64);
}

void HeadlessPlatform::PollEvents(engine::PlatformEvents& out) {
    frame_.Begin();
    // A refused entry stays at next_ and is tried first in the next frame; those behind it wait
    // too, so the script keeps its order. With entries 0 and 1 accepted and 2 refused, next_ stops
    // at 2.
    while (next_ < script_.size() && Apply(script_[next_])) {
        ++next_;
    }
    // Entries are dropped once the whole script is used, as next_ is an index into it; clearing
    // keeps the vector's capacity for later input.
    if (next_ == script_.size()) {
        script_.clear();
        next_ = 0;
    }
    out = frame_.events();
}

bool HeadlessPlatform::Apply(const Scripted& s) {
    using Kind = Scripted::Kind;
    switch (s.kind) {
        case Kind::Press:
            return frame_.Press(s.at);
        case Kind::Move:
            return frame_.Move(s.at);
        case Kind::Release:
            // Lifts where the pointer is by now, after the moves already applied, so the queued
            // position is not used.
            return frame_.Release(frame_.events().pointer);
        case Kind::Back:
            return frame_.Back();
        case Kind::Background:
            return frame_.ToBackground();
        case Kind::Foreground:
            return frame_.ToForeground();
        case Kind::Quit:
            return frame_.Quit();
        case Kind::Type:
            return frame_.Type(s.text);
    }
    return true;
}

bool HeadlessPlatform::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    if (width == surface_->w && height == surface_->h)
        return true;
    // Made before the current surface is touched, so a failure leaves the old size and pixels as
    // they were.
    SdlPtr<SDL_Surface, SDL_FreeSurface> fresh(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!fresh)
        return false;
    // SDL's software renderer draws into the surface it was made for, and its textures live
    // with it: that surface keeps its identity and takes the new pixels, as a window's
    // renderer takes a new window surface. The old pixels go with `fresh`.
    std::swap(surface_->pixels, fresh->pixels);
    std::swap(surface_->w, fresh->w);
    std::swap(surface_->h, fresh->h);
    // The row stride belongs to the pixel block: with the old stride, rows after the first could
    // start at the wrong offset.
    std::swap(surface_->pitch, fresh->pitch);
    SDL_SetClipRect(surface_.get(), nullptr);
    // The renderer's view follows its output's size.
    SDL_RenderSetViewport(sdlRenderer_.get(), nullptr);
    renderer_->Invalidate();
    return true;
}

engine::Vec2 HeadlessPlatform::ScreenSize() const {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

double HeadlessPlatform::EndFrame(int /*targetFrameRate*/) {
    // The events are still those of this frame, since Begin runs again at the next PollEvents.
    stats_.Count(frame_.events(), renderer_->lastFrameShown());
    audio_.Advance(step_);
    return step_;
}

void HeadlessPlatform::OpenURL(const std::string& url) {
    if (AcceptWebLink(url))
        openedUrls_.push_back(url);
}

std::vector<std::string> HeadlessPlatform::TakeOpened() {
    // With three links kept and two reported, this returns the third, and a second call returns
    // none. The full list stays for openedUrls().
    std::vector<std::string> fresh(openedUrls_.begin() + static_cast<std::ptrdiff_t>(reported_),
                                   openedUrls_.end());
    reported_ = openedUrls_.size();
    return fresh;
}

void HeadlessPlatform::Press(float x, float y) {
    script_.push_back({Scripted::Kind::Press, {x, y}, {}});
}
void HeadlessPlatform::Move(float x, float y) {
    script_.push_back({Scripted::Kind::Move, {x, y}, {}});
}
void HeadlessPlatform::Release() {
    script_.push_back({Scripted::Kind::Release, {}, {}});
}
void HeadlessPlatform::Type(std::string_view text) {
    script_.push_back({Scripted::Kind::Type, {}, std::string(text)});
}
void HeadlessPlatform::Back() {
    script_.push_back({Scripted::Kind::Back, {}, {}});
}
void HeadlessPlatform::Background() {
    script_.push_back({Scripted::Kind::Background, {}, {}});
}
void HeadlessPlatform::Foreground() {
    script_.push_back({Scripted::Kind::Foreground, {}, {}});
}
void HeadlessPlatform::Quit() {
    script_.push_back({Scripted::Kind::Quit, {}, {}});
}

}  // namespace platform
