// The scene files are the one source of the authored values: every key in them is read by the
// scene builders, and a value the builders need that is missing fails the load naming it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Scene.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/scenes/SceneJson.h"
#include "game/scenes/SceneLoader.h"

namespace {

using tessel::SceneFiles;
using tessel::scenes::Json;
using Strings = std::vector<std::string>;

// A start as the game makes it, the loading scene first, on a fresh engine.
class Start {
  public:
    SceneFiles files = tessel::LoadSceneFiles(TESSEL_ASSET_DIR);

    Start() {
        tessel::Settings::Use(fe_.store);
        tessel::MainState::ResetToStart();
    }
    ~Start() { tessel::MainState::ResetToStart(); }

    // Runs until the main scene is up; false if it never comes.
    bool Run() {
        tessel::RegisterScenes(fe_.engine, files);
        fe_.engine.LoadScene(tessel::kLoadingScene);
        for (int frame = 0; frame < 900; ++frame) {
            fe_.engine.RunFrame();
            if (fe_.engine.activeScene()->name() == tessel::kMainScene)
                return true;
        }
        return false;
    }

    // What the start fails with; empty when it does not.
    std::string Error() {
        try {
            Run();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }

  private:
    fakes::FakeEngine fe_{{540, 960}, TESSEL_ASSET_DIR};
};

// "a.b.c" as a pointer into the file.
Json::json_pointer Pointer(const std::string& path) {
    std::string p;
    for (char c : "/" + path)
        p += c == '.' ? '/' : c;
    return Json::json_pointer(p);
}

void Erase(Json& file, const std::string& path) {
    const Json::json_pointer at = Pointer(path);
    ASSERT_EQ(file[at.parent_pointer()].erase(at.back()), 1u) << path << " is not in the file";
}

TEST(SceneValues, EveryKeyOfBothFilesIsReadByAFullStart) {
    Start start;
    ASSERT_TRUE(start.Run());
    EXPECT_EQ(start.files.loading->Unread(), Strings{});
    EXPECT_EQ(start.files.main->Unread(), Strings{});
}

// The comparison sees a key that nothing reads at any depth, and each key of a new section.
TEST(SceneValues, AKeyNothingReadsIsCaught) {
    Start start;
    Json& main = start.files.main->values();
    main["camera"]["halfHeigth"] = 8.0;
    main["gameOver"]["rowSlots"]["tutorialButton"] = 4.5;
    main["trophyRoom"] = Json::parse(R"({"rows": 10, "title": "Best"})");
    start.files.loading->values()["logo"]["shine"]["delayLop"] = 0.9;
    ASSERT_TRUE(start.Run());
    EXPECT_EQ(start.files.main->Unread(),
              (Strings{"camera.halfHeigth", "gameOver.rowSlots.tutorialButton", "trophyRoom.rows",
                       "trophyRoom.title"}));
    EXPECT_EQ(start.files.loading->Unread(), Strings{"logo.shine.delayLop"});
}

TEST(SceneValues, AMissingValueFailsTheStartNamingTheFileAndTheKey) {
    struct Case {
        bool loading;
        std::string key;
    };
    const Case cases[] = {{false, "camera.halfHeight"},
                          {false, "board.numberRow"},
                          {false, "tray.slots"},
                          {false, "gameOver.panelSize"},
                          {false, "gameOver.titleFont"},
                          {false, "gameOver.modeButtons.statsButton.word"},
                          {false, "gameOver.glowMotion.spread.toOpacity"},
                          {false, "pause.faces.quitButton"},
                          {false, "ui.materials.panel"},
                          {false, "title.prompt"},
                          {false, "stats.labels"},
                          {false, "sounds.volumes.SoundBoom"},
                          {false, "links.store"},
                          {true, "delayLoop"},
                          {true, "logo.shine.liveTime"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Start start;
        Erase((c.loading ? start.files.loading : start.files.main)->values(), c.key);
        const std::string error = start.Error();
        EXPECT_NE(error.find(c.loading ? "loading.json" : "main.json"), std::string::npos) << error;
        EXPECT_NE(error.find("missing \"" + c.key + "\""), std::string::npos) << error;
    }
}

// A value of the wrong kind is as bad as none: the start fails naming it, it does not fall back.
TEST(SceneValues, AValueOfTheWrongKindFailsTheStartNamingTheKey) {
    const std::pair<std::string, Json> cases[] = {
        {"board.numberRow", "eight"},
        {"camera.normalPos", Json::array({3.5, 2.3})},
        {"tray.slots", Json::parse("[[0.75, -3.5], [3.5, -3.5]]")},
        {"drag.liftSteps", Json::parse("[0.75, 1.0]")},
        {"ui.textColor", Json::parse("[1, 1]")},
        {"gameOver.acMoveIn", Json::array()},
        {"sounds.isSoundOn", 1},
        {"pause.title", 5},
        {"title.glow.kind", "colums"},
        {"palette.colors", Json::array({"E5334B", "F5862"})},
        {"palette.colors", Json::array({"E5334B", "F5862Z"})}};
    for (const auto& [key, bad] : cases) {
        SCOPED_TRACE(key);
        Start start;
        start.files.main->values()[Pointer(key)] = bad;
        const std::string error = start.Error();
        EXPECT_NE(error.find("main.json has \"" + key + "\" that is not"), std::string::npos)
            << error;
    }
}

}  // namespace
