// UI buttons of the screens through the automation commands: a tap zooms the button, runs its
// action once it has grown and clicks, also with the game's clock stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameDriver.h"
#include "app/Session.h"
#include "engine/Engine.h"

namespace {

using nlohmann::json;
using testing_support::GameDriver;

// The reported button of that name, or null.
json ButtonOf(const json& state, const std::string& name) {
    for (const json& b : state["buttons"])
        if (b["name"] == name)
            return b;
    return nullptr;
}

int Count(const json& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

TEST(ButtonScenario, PauseButtonZoomsThenPausesOnceWithAClickAtAnyClockSpeed) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        GameDriver g;
        g.session().store().SetInt("timeplay", 1);
        json s = g.Boot();
        ASSERT_EQ(s["state"], "Ingame");
        g.session().engine().time.timeScale = timeScale;
        const json rest = ButtonOf(s, "pauseButton");
        ASSERT_FALSE(rest.is_null());
        const float x = rest["screen"][0].get<float>() + rest["screen"][2].get<float>() / 2;
        const float y = rest["screen"][1].get<float>() + rest["screen"][3].get<float>() / 2;
        const float restWidth = rest["screen"][2];

        g.Do("press " + std::to_string(x) + " " + std::to_string(y));
        g.Step(1);
        g.Do("release");
        g.Step(1);  // the tap
        g.State();
        g.Step(2);  // growing
        s = g.State();
        EXPECT_EQ(s["state"], "Ingame") << "not before it has grown";
        EXPECT_EQ(Count(s["sounds"], "SoundClick"), 0);
        const json grown = ButtonOf(s, "pauseButton");
        ASSERT_FALSE(grown.is_null());
        EXPECT_NEAR(grown["screen"][2].get<float>(), restWidth * (1 + 0.4f / 3), 0.5f);

        g.Step(1);  // 0.05 s after the tap
        s = g.State();
        EXPECT_EQ(s["state"], "Pause");
        EXPECT_GE(Count(s["sounds"], "SoundClick"), 1);
        g.Step(30);
        s = g.State();
        EXPECT_EQ(s["state"], "Pause");
        EXPECT_EQ(Count(s["sounds"], "SoundClick"), 0) << "one tap, one action";
    }
}

}  // namespace
