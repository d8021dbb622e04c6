// The window's renderer from what SDL and the GL context report.
#include "platform/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ChooseRenderer;
using platform::RendererMode;

// One row of the table: the three arguments handed to ChooseRenderer, then the outcome expected.
// An empty accelerated or gl string stands for nothing reported, and the two are separate:
// "direct3d" with an empty gl still expects the GPU, while both empty expects software.
struct ChoiceCase {
    RendererMode mode;
    const char* accelerated;
    const char* gl;
    bool software;
    const char* named;  // the reason names this
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase. Without it a failing row would be printed as raw bytes, pointers included, instead
// of its strings.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << static_cast<int>(c.mode) << " '" << c.accelerated << "' '" << c.gl << "'";
}

class RendererChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RendererChoiceTest, PicksSoftwareOnlyWhereTheGpuDrawsOnTheCpuOrIsMissing) {
    const ChoiceCase& c = GetParam();
    const platform::RendererChoice choice = ChooseRenderer(c.mode, c.accelerated, c.gl);
    EXPECT_EQ(choice.software, c.software) << choice.reason;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: a reason that merely mentions "gpu" later on gives npos and fails.
    EXPECT_EQ(choice.reason.rfind(c.software ? "software" : "gpu", 0), 0u) << choice.reason;
    // The search is case-sensitive: the "LLVMPIPE" row passes only if the reason keeps the
    // reported spelling, although the name has to be recognised in capitals too.
    EXPECT_NE(choice.reason.find(c.named), std::string::npos) << choice.reason;
}

INSTANTIATE_TEST_SUITE_P(
    ReportedNames, RendererChoiceTest,
    ::testing::Values(
        // Mesa's rasterisers on the CPU.
        ChoiceCase{RendererMode::Auto, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true,
                   "llvmpipe (LLVM 15.0.6, 256 bits)"},
        ChoiceCase{RendererMode::Auto, "opengl", "softpipe", true, "softpipe"},
        ChoiceCase{RendererMode::Auto, "opengl", "Software Rasterizer", true,
                   "Software Rasterizer"},
        ChoiceCase{RendererMode::Auto, "opengles2", "Mesa swrast", true, "opengles2"},
        ChoiceCase{RendererMode::Auto, "opengl", "LLVMPIPE", true, "LLVMPIPE"},
        // A browser's WebGL drawn by SwiftShader, as WEBGL_debug_renderer_info names it.
        ChoiceCase{RendererMode::Auto, "webgl",
                   "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), "
                   "SwiftShader driver)",
                   true, "SwiftShader Device"},
        ChoiceCase{RendererMode::Auto, "webgl", "Google SwiftShader", true, "Google SwiftShader"},
        ChoiceCase{RendererMode::Auto, "webgl", "Adreno (TM) 640", false, "Adreno"},
        // Real GPUs, one of them built with LLVM too.
        ChoiceCase{RendererMode::Auto, "opengl",
                   "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false,
                   "radeonsi"},
        ChoiceCase{RendererMode::Auto, "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false,
                   "NVIDIA"},
        ChoiceCase{RendererMode::Auto, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false,
                   "Intel"},
        // An accelerated renderer without GL says nothing of a software rasteriser.
        ChoiceCase{RendererMode::Auto, "direct3d", "", false, "direct3d"},
        ChoiceCase{RendererMode::Auto, "", "", true, "no accelerated renderer"},
        // Asked for: kept, but the GPU only where there is one.
        ChoiceCase{RendererMode::Gpu, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false,
                   "llvmpipe"},
        ChoiceCase{RendererMode::Gpu, "", "", true, "no accelerated renderer"},
        ChoiceCase{RendererMode::Software, "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", true,
                   "--renderer software"}));

TEST(RendererMode, ReadsTheThreeNamesOnly) {
    struct Case {
        const char* text;
        bool ok;
        // For an accepted text this is the mode it must read as; for a refused one it is the value
        // set beforehand, which must survive the call.
        RendererMode mode;
    };
    for (const Case& c :
         {Case{"auto", true, RendererMode::Auto}, Case{"gpu", true, RendererMode::Gpu},
          Case{"software", true, RendererMode::Software},
          Case{"GPU", false, RendererMode::Software}, Case{"", false, RendererMode::Gpu},
          Case{"soft", false, RendererMode::Auto}}) {
        const RendererMode other =
            c.mode == RendererMode::Software ? RendererMode::Auto : RendererMode::Software;
        // Accepted names start from a different mode, so a parser that returns true without
        // writing is caught: "gpu" starts at Software and must end at Gpu. Refused texts start
        // from the row's own mode: "soft" starts at Auto, so reading it as Software would show.
        RendererMode mode = c.ok ? other : c.mode;
        EXPECT_EQ(platform::ParseRendererMode(c.text, mode), c.ok) << c.text;
        EXPECT_EQ(mode, c.mode) << c.text << (c.ok ? " reads as its mode" : " leaves the mode");
    }
}

}  // namespace
