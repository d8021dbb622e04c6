/*
 * Picks software or GPU drawing from the requested mode and two renderer names, and words the
 * reason. The order of the checks matters: a software request wins, then a missing accelerated
 * renderer forces software even if the GPU was asked for. Only the automatic mode looks at whether
 * GL runs on the CPU.
 */
#include "platform/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for most negative values,
    // which a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Describe(std::string_view accelerated, std::string_view glRenderer) {
    std::string s(accelerated);
    if (!glRenderer.empty()) {
        s += " on " + std::string(glRenderer);
    }
    return s;
}

}  // namespace

bool IsSoftwareGl(std::string_view glRenderer) {
    // Mesa's CPU rasterisers (swrast names itself "Software Rasterizer"), and Google's
    // SwiftShader, a browser's WebGL without a GPU.
    static constexpr std::array<std::string_view, 5> kSoftware{
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"};
    // Matches anywhere in the name, so "Google SwiftShader" counts; an empty name matches nothing.
    const std::string name = Lower(glRenderer);
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

RendererChoice ChooseRenderer(RendererMode mode, std::string_view accelerated,
                              std::string_view glRenderer) {
    if (mode == RendererMode::Software) {
        return {true, "software, as asked (--renderer software)"};
    }
    if (accelerated.empty()) {
        return {true, "software, no accelerated renderer could be made"};
    }
    const std::string gpu = Describe(accelerated, glRenderer);
    // Tested before the CPU check, so "opengl" on "llvmpipe" stays on the GPU path here but turns
    // to software under Auto.
    if (mode == RendererMode::Gpu) {
        return {false, "gpu, as asked (--renderer gpu): " + gpu};
    }
    if (IsSoftwareGl(glRenderer)) {
        return {true, "software, the GPU renderer draws on the CPU: " + gpu};
    }
    return {false, "gpu, a hardware renderer: " + gpu};
}

// The match is exact, so "GPU" fails, and a failure leaves out untouched.
bool ParseRendererMode(std::string_view text, RendererMode& out) {
    if (text == "auto") {
        out = RendererMode::Auto;
    } else if (text == "gpu") {
        out = RendererMode::Gpu;
    } else if (text == "software") {
        out = RendererMode::Software;
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
