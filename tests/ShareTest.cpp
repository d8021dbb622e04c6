// Sharing the store link from the game-over screen, the notice that says so, the store links of
// the pause menu, and the headless share's record.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/ShareSheet.h"
#include "engine/UiGroup.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "game/fx/Notice.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/share/ClipboardShare.h"
#include "platform/share/RecordedShare.h"

namespace {

constexpr const char* kStore = "https://play.google.com/store/apps/details?id=com.tessel.game";
constexpr const char* kDeveloper = "https://play.google.com/store/apps/developer?id=Tessel";

// Records what it is asked to share and returns a text the test can set. The game shows that text
// as its notice, and an empty one means no notice at all.
class FakeShare : public engine::ShareSheet {
  public:
    std::string Share(const std::string& subject, const std::string& text) override {
        calls.push_back({subject, text});
        return answer;
    }
    struct Call {
        std::string subject, text;
    };
    std::vector<Call> calls;
    std::string answer = "Link copied";
};

class ShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine is given a pointer to the fake, so the fake has to be in place before the
        // scene loads and has to outlive the engine.
        fx.engine.SetServices({nullptr, &share, nullptr});
        // Builds by hand just the parts these tests touch: the game-over screen, the pause menu
        // and the notice with its group and text. The pointers kept here are to components that
        // belong to the scene.
        fx.Load([this](engine::Scene& s) {
            auto& root = s.CreateNode("Canvas");
            root.AddComponent<engine::Canvas>();
            auto& lostNode = s.CreateNode("GameOver", &root);
            lost = &lostNode.AddComponent<tessel::LostScript>();
            lost->storeLink = kStore;
            auto& pauseNode = s.CreateNode("PauseMenu", &root);
            pause = &pauseNode.AddComponent<tessel::PauseScript>();
            pause->storeLink = kStore;
            pause->developerLink = kDeveloper;
            auto& noticeNode = s.CreateNode("Notice", &root);
            noticeNode.AddComponent<engine::UiRect>();
            notice = &noticeNode.AddComponent<tessel::Notice>();
            notice->group = &noticeNode.AddComponent<engine::UiGroup>();
            auto& textNode = s.CreateNode("Text", &noticeNode);
            textNode.AddComponent<engine::UiRect>();
            notice->text = &textNode.AddComponent<engine::UiText>();
        });
        // The game's scripts reach the notice through the static main canvas. A bare object stands
        // in for it, with only the notice filled in.
        canvas.notice = notice;
        tessel::MainCanvas::mainCanvas = &canvas;
    }
    // The canvas is a member of the fixture, so the static pointer must be cleared before the
    // object goes.
    void TearDown() override { tessel::MainCanvas::mainCanvas = nullptr; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fx.engine.RunFrame();
    }
    // Frames until the notice is gone; how many, or -1.
    int FramesUntilNoticeGone(int limit = 600) {
        // Counting starts at 1, so the result includes the frame in which the notice went. The
        // limit of 600 frames is 10 s at 1/60 s a frame.
        for (int i = 1; i <= limit; ++i) {
            fx.engine.RunFrame();
            if (notice->Current().empty())
                return i;
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the engine in fx goes before the share object it
    // points to.
    FakeShare share;
    fakes::FakeEngine fx;
    tessel::MainCanvas canvas;
    tessel::LostScript* lost = nullptr;
    tessel::PauseScript* pause = nullptr;
    tessel::Notice* notice = nullptr;
};

TEST_F(ShareTest, ShareSendsTheStoreLinkAtTheEndOfTheFrameAndTheNoticeSaysSo) {
    EXPECT_TRUE(notice->Current().empty()) << "hidden from the start";
    lost->ShareGame();
    EXPECT_TRUE(share.calls.empty()) << "waits for the end of the frame";
    // One frame is enough: the link goes out at its end and the notice is up by the time RunFrame
    // returns.
    Frames(1);
    ASSERT_EQ(share.calls.size(), 1u);
    EXPECT_EQ(share.calls[0].subject, "Share Tessel Game");
    EXPECT_EQ(share.calls[0].text, kStore);
    EXPECT_EQ(notice->Current(), "Link copied");
    EXPECT_TRUE(notice->node().activeSelf());
}

TEST_F(ShareTest, NoticeHoldsThenFadesOnUnscaledTimeAndHides) {
    fx.engine.time.timeScale = 0;  // a stopped game clock does not keep it up
    notice->Show("Link copied");
    // 60 frames are 1 s, inside the 1.4 s hold. The 40 after them bring it to about 1.67 s, some
    // 0.27 s into the 0.4 s fade, so the opacity must lie strictly between 0 and 1.
    Frames(60);
    EXPECT_FLOAT_EQ(notice->group->alpha, 1) << "held at full opacity first";
    Frames(40);
    EXPECT_GT(notice->group->alpha, 0);
    EXPECT_LT(notice->group->alpha, 1) << "fading";
    const int left = FramesUntilNoticeGone();
    // 1.4 s held and 0.4 s of fade on the 1/60 s step: 108 frames in all.
    EXPECT_NEAR(100 + left, 108, 2);
    EXPECT_FALSE(notice->node().activeSelf());
}

// A store's long line ("Your progress can't be saved: …") keeps inside the screen; a short one
// after it is shown as authored again.
TEST_F(ShareTest, ALongNoticeWidensThePillWithinTheScreenThenTakesASmallerFont) {
    auto& pill = *notice->node().GetComponent<engine::UiRect>();
    // SetUp connects only the group and the text; the pill is connected here because its width is
    // what this test measures.
    notice->pill = &pill;
    // The lines grow from one that fits to 120 letters, then return to the short one. The repeat
    // shows that a font made smaller for a long line does not stick.
    for (const std::string& line :
         {std::string("Link copied"), std::string("Your progress can't be saved: disk full"),
          std::string("Damaged save, no backup: starting afresh"), std::string(120, 'w'),
          std::string("Link copied")}) {
        SCOPED_TRACE(line);
        notice->Show(line);
        EXPECT_EQ(notice->Current(), line);
        EXPECT_GE(pill.sizeDelta.x, notice->minWidth);
        EXPECT_LE(pill.sizeDelta.x, notice->maxWidth);
        EXPECT_LE(notice->text->fontSize, notice->fontSize);
        // The text's width is estimated as characters times advance times font size, and must fit
        // the pill less the padding on both sides. The 0.01 allows for float rounding.
        EXPECT_LE(line.size() * notice->advance * notice->text->fontSize,
                  pill.sizeDelta.x - 2 * notice->padding + 0.01f);
    }
    EXPECT_FLOAT_EQ(notice->text->fontSize, notice->fontSize) << "a short line takes its own font";
}

TEST_F(ShareTest, ASecondNoticeStartsItsTimeAgain) {
    notice->Show("Link copied");
    // 80 frames are about 1.33 s, still within the hold. Without a new start only some 28 frames
    // would be left, so the 108 counted below show that the whole time begins again.
    Frames(80);
    notice->Show("Link copied");
    EXPECT_FLOAT_EQ(notice->group->alpha, 1);
    EXPECT_NEAR(FramesUntilNoticeGone(), 108, 2);
}

TEST_F(ShareTest, SystemSheetShowsNoNoticeOfOurs) {
    // An empty answer stands for a share that needs no message from the game: the link still goes
    // out, but the notice stays hidden.
    share.answer.clear();
    lost->ShareGame();
    Frames(1);
    EXPECT_EQ(share.calls.size(), 1u);
    EXPECT_TRUE(notice->Current().empty());
}

TEST_F(ShareTest, HiddenScreenSharesNothing) {
    lost->ShareGame();
    // The screen is switched off after the click but before the end of the frame, which is when
    // the link would go out. Hiding it must cancel the waiting share, not just delay it, hence the
    // two frames.
    lost->node().SetActive(false);  // its tasks end with it
    Frames(2);
    EXPECT_TRUE(share.calls.empty());
}

TEST_F(ShareTest, RateAndMoreOpenTheStoreLinksOfTheBuild) {
    pause->RateClick();
    pause->MoreClick();
    // No frame has run: unlike sharing, opening a link happens within the click.
    EXPECT_EQ(fx.platform.opened, (std::vector<std::string>{kStore, kDeveloper}));
    pause->storeLink.clear();
    pause->RateClick();
    // The count stays at the 2 from before, so the click with an empty link did not even pass on
    // an empty address.
    EXPECT_EQ(fx.platform.opened.size(), 2u) << "no link configured: nothing opens";
}

// Two views of the same record: TakeShared returns only what came in since it was last called,
// while shared() keeps the full history, 3 entries here although all of them have been taken.
TEST(RecordedShare, KeepsEveryTextAndReportsEachOnce) {
    platform::RecordedShare share;
    EXPECT_EQ(share.Share("Share Tessel Game", "https://a.example/1"), "Link copied");
    share.Share("Share Tessel Game", "https://a.example/2");
    EXPECT_EQ(share.TakeShared(),
              (std::vector<std::string>{"https://a.example/1", "https://a.example/2"}));
    EXPECT_TRUE(share.TakeShared().empty());
    share.Share("s", "https://a.example/3");
    EXPECT_EQ(share.TakeShared(), (std::vector<std::string>{"https://a.example/3"}));
    ASSERT_EQ(share.shared().size(), 3u);
    EXPECT_EQ(share.shared()[0].subject, "Share Tessel Game");
}

// The desktop share with a window up (SDL's dummy video driver keeps its own clipboard).
TEST(ClipboardShare, PutsTheLinkOnTheClipboardAndSaysSo) {
    // SDL reads these hints when its video and audio start, so they must be set before the window
    // is created.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    {
        // The clipboard belongs to SDL's video system, so the window has to be up while the text
        // is set and read. The inner block closes it before the hints are reset.
        platform::SdlPlatform window(120, 200);
        platform::ClipboardShare share;
        EXPECT_EQ(share.Share("Share Tessel Game", kStore), "Link copied");
        // SDL hands over a copy that the caller owns and must release with SDL_free.
        char* text = SDL_GetClipboardText();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, kStore);
        SDL_free(text);
    }
    // Hints are global to the process; resetting them keeps the dummy drivers from reaching tests
    // that run later.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
