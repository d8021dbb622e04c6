#pragma once

#include <string>
#include <string_view>

namespace platform {

// How the window draws: `Gpu` keeps SDL's accelerated renderer, `Software` draws with the
// software frame onto the window's own surface, `Auto` picks software where the GPU renderer
// is itself a software one (Mesa's llvmpipe, softpipe or swrast) or there is none.
enum class RendererMode { Auto, Gpu, Software };

struct RendererChoice {
    bool software = false;
    std::string reason;  // one line for the player: what was picked, and why
};

// `accelerated`: the name of the accelerated renderer SDL made ("opengl"), empty when none
// could be made; `glRenderer`: what its GL context reports as GL_RENDERER, empty when it
// has none or says nothing.
RendererChoice ChooseRenderer(RendererMode mode, std::string_view accelerated,
                              std::string_view glRenderer);

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

// "auto", "gpu" or "software"; false for anything else.
bool ParseRendererMode(std::string_view text, RendererMode& out);

}  // namespace platform
