// --fps: off unless asked; when asked, the frame-time line is drawn in both scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/Overlay.h"

namespace {

// The text of the frame-time line drawn last, or empty.
std::string FpsLine(app::Session& s) {
    const engine::DrawList& list = s.engine().lastDrawList();
    // The commands share one string, and `first` and `count` cut out the piece of each. The first
    // text above the overlay layer is taken.
    for (const engine::DrawCommand& c : list.commands)
        if (c.kind == engine::DrawCommand::Kind::Text && c.layer > engine::kOverlayLayer)
            return list.text.substr(c.first, c.count);
    return {};
}

TEST(FpsOption, DrawsTheLineOnlyWhenAskedInTheLoadingAndTheMainScene) {
    const std::vector<const char*> plain{"tessel", "--headless"};
    const std::vector<const char*> asked{"tessel", "--headless", "--fps"};
    const app::ParseResult off = app::ParseCommandLine(2, plain.data());
    const app::ParseResult on = app::ParseCommandLine(3, asked.data());
    // Both must have parsed before the options are read below.
    ASSERT_TRUE(off.options && on.options);
    EXPECT_FALSE(off.options->fps);
    EXPECT_TRUE(on.options->fps);
    EXPECT_NE(app::Usage().find("--fps"), std::string::npos);

    for (const bool fps : {false, true}) {
        // Both rounds start from the same parsed options, so the flag is the only difference
        // between them.
        app::Options o = *on.options;
        o.fps = fps;
        o.memoryStore = true;
        o.automation = true;
        o.width = 360;
        o.height = 640;
        app::Session session(o);
        ASSERT_EQ(session.Execute("step 5"), "ok");
        // Taken before stepping on, as later frames replace the draw list. For this scene only the
        // form of the line is checked, not its numbers.
        const std::string loading = FpsLine(session);
        ASSERT_EQ(session.Execute("step 240"), "ok");
        ASSERT_EQ(session.engine().activeScene()->name(), "MainScene");
        const std::string main = FpsLine(session);
        if (fps) {
            EXPECT_NE(loading.find(" ms ("), std::string::npos) << loading;
            // A step of 1/60 s is 16.67 ms, shown with one decimal.
            EXPECT_EQ(main, "16.7 ms (60 fps)");
        } else {
            EXPECT_EQ(loading, "");
            EXPECT_EQ(main, "");
        }
    }
}

}  // namespace
