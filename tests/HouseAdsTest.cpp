// The house advertising service: load delays on the fixed clock, the card's life, what it takes
// of the finger, what it draws, and nothing at all when switched off.
#include "platform/ads/HouseAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/Renderer.h"
#include "engine/TapArea.h"
#include "engine/UiRect.h"

namespace {

using platform::HouseAds;

// Runs the advert service on a clock the tests advance by hand, so a delay can be checked as an
// exact number of frames: at 60 a second, half a second is 30. In the HouseAdsTest tests, loads
// and shows are called between frames, and Frame passes the input through Update and returns what
// the service left in it. Results are read from callbacks, counters, the edited input and the draw
// list. The last two tests build their own service, one switched off and one running inside an
// engine.
constexpr double kStep = 1.0 / 60.0;
// A scale of exactly 1.5 by both width and height (540 / 360 and 960 / 640), which puts the banner
// at (30, 885) with a size of 480 x 75.
const engine::Vec2 kScreen{540, 960};

// Drives the service alone, a fixed step per frame, as the engine does.
// Calls between frames carry the time of the frame before, as the scene's calls in the engine do.
class HouseAdsTest : public ::testing::Test {
  protected:
    // One frame at time 0, so the service has been given a time and a screen size before a test
    // makes its first call.
    void SetUp() override { Frame(); }

    // One frame: the service sees the finger first; returns what is left for the scene.
    engine::Input Frame(engine::Input in = {}) {
        // Update edits the input in place. Since `in` is a copy, the caller's own input stays as
        // sent and can be compared with the result.
        ads.Update(now, kScreen, in);
        now += kStep;
        return in;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds; how many it took, or -1 after `limit`.
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        // The condition is tested after a frame, never before, so the result is at least 1 even if
        // it held from the start.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done())
                return i;
        }
        return -1;
    }
    // The frame of a press has the pointer both held and newly pressed; the frame of a lift,
    // below, sets only the release flag.
    static engine::Input Press(engine::Vec2 p) {
        engine::Input in;
        in.pointer = p;
        in.pointerHeld = in.pressedThisFrame = true;
        return in;
    }
    static engine::Input Release(engine::Vec2 p) {
        engine::Input in;
        in.pointer = p;
        in.releasedThisFrame = true;
        return in;
    }
    // Compares the four flags the service may take away. The pointer's position and backTaken are
    // not compared.
    static bool Untouched(const engine::Input& in, const engine::Input& sent) {
        return in.pressedThisFrame == sent.pressedThisFrame &&
               in.releasedThisFrame == sent.releasedThisFrame &&
               in.pointerHeld == sent.pointerHeld && in.backPressed == sent.backPressed;
    }

    // An interstitial loaded and held, as the controller would hold it.
    std::unique_ptr<engine::InterstitialAd> LoadedAdvert() {
        std::unique_ptr<engine::InterstitialAd> held;
        // The callback writes to a local by reference, so the frames that deliver the advert have
        // to run before this returns. If none arrives within the limit of 1000 frames the result
        // is null, which is why callers that use it at length assert on it.
        ads.LoadInterstitial("unit", {}, [&](auto ad, auto) { held = std::move(ad); });
        FramesUntil([&] { return held != nullptr; });
        return held;
    }
    std::unique_ptr<engine::BannerView> ShownBanner() {
        auto b = ads.CreateBanner("unit", engine::AdSize::Banner(), engine::AdPosition::Bottom);
        // Show follows at once, while the banner is still empty: the wish to be shown is
        // remembered and takes effect when the advert arrives.
        b->LoadAd({});
        b->Show();
        return b;
    }

    // The banners and adverts a test holds are locals of its body, so they are destroyed before
    // this service is.
    HouseAds ads;
    // The time of the next frame. Between frames the service has last seen one step less than
    // this.
    double now = 0;
};

TEST_F(HouseAdsTest, BannerFillsHalfASecondAfterItsLoad) {
    // Moves the clock off zero first, so the delay is shown to count from the load and not from
    // the start of the service.
    Frames(10);
    auto banner = ShownBanner();
    EXPECT_EQ(ads.bannerRequests(), 1);
    EXPECT_FALSE(ads.bannerShown()) << "an empty banner until the advert arrives";
    // The load carries the time of the last frame, 10/60. The thirtieth frame after it is at
    // 40/60, half a second later.
    EXPECT_EQ(FramesUntil([&] { return ads.bannerShown(); }), 30);
    EXPECT_FALSE(ads.bannerTip().empty());

    // Hiding keeps the advert: the next Show brings it back with no frame in between. Destroy is
    // final, and a later Show is ignored.
    banner->Hide();
    EXPECT_FALSE(ads.bannerShown());
    banner->Show();
    EXPECT_TRUE(ads.bannerShown());
    banner->Destroy();
    EXPECT_FALSE(ads.bannerShown());
    banner->Show();
    EXPECT_FALSE(ads.bannerShown()) << "a released banner stays gone";
    banner.reset();
    EXPECT_FALSE(ads.bannerShown());
}

TEST_F(HouseAdsTest, InterstitialArrivesAfterOneAndAHalfSecondsNeverInsideTheCall) {
    int calls = 0;
    std::unique_ptr<engine::InterstitialAd> held;
    std::optional<engine::AdError> error;
    ads.LoadInterstitial("unit", {}, [&](auto ad, auto err) {
        ++calls;
        held = std::move(ad);
        error = err;
    });
    // Delivery must wait for an Update, so a caller may finish its own bookkeeping after the load
    // call before the callback runs.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 90);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(error.has_value());
    EXPECT_TRUE(held->CanShowAd());
    // Runs well past the delivery to catch a callback that fires a second time.
    Frames(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(HouseAdsTest, FailingLoadsDeliverAnErrorAndLeaveTheBannerEmpty) {
    ads.SetFailLoads(true);
    auto banner = ShownBanner();
    bool called = false;
    std::unique_ptr<engine::InterstitialAd> held;
    std::optional<engine::AdError> error;
    ads.LoadInterstitial("unit", {}, [&](auto ad, auto err) {
        called = true;
        held = std::move(ad);
        error = err;
    });
    // Two seconds, longer than both the 30 frames of a banner load and the 90 of an interstitial,
    // so the empty banner checked below is a failure and not a load still under way.
    Frames(120);
    EXPECT_TRUE(called);
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(error.has_value());
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(ads.bannerRequests(), 1) << "a failed request is still a request";
}

TEST_F(HouseAdsTest, CardShowsOnceAndClosesByItselfAfterTwoSeconds) {
    auto ad = LoadedAdvert();
    ASSERT_NE(ad, nullptr);
    ad->Show();
    EXPECT_TRUE(ads.cardShown());
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_FALSE(ad->CanShowAd());
    // A spent advert ignores a second Show: the count stays at 1 and the card already up is not
    // started again.
    ad->Show();
    EXPECT_EQ(ads.interstitialsShown(), 1) << "one advert, one show";
    ad->Destroy();
    EXPECT_TRUE(ads.cardShown()) << "a card on screen outlives its release";
    EXPECT_FALSE(ads.cardTip().empty());
    // No frame has run since Show, so all 120 are counted from it: two seconds at 60 a second.
    // Neither the refused Show nor the Destroy shortens or extends the card's life.
    EXPECT_EQ(FramesUntil([&] { return !ads.cardShown(); }), 120);
}

TEST_F(HouseAdsTest, SecondAdvertCannotShowOverAnOpenCard) {
    auto first = LoadedAdvert();
    // Both adverts are loaded before either is shown, so two can be held at once; only showing is
    // exclusive.
    auto second = LoadedAdvert();
    first->Show();
    EXPECT_FALSE(second->CanShowAd());
    // A refused Show does not count and does not use up the advert, so it can be shown once the
    // first card has closed.
    second->Show();
    EXPECT_EQ(ads.interstitialsShown(), 1);
    FramesUntil([&] { return !ads.cardShown(); });
    EXPECT_TRUE(second->CanShowAd()) << "kept for later";
}

TEST_F(HouseAdsTest, CardTakesEveryTouchAndATapClosesIt) {
    auto ad = LoadedAdvert();
    ad->Show();
    const engine::Vec2 p{270, 480};
    // Press, hold and lift each get a frame of their own, and each must be withheld. Otherwise the
    // scene could see part of a gesture, such as a lift with no press before it.
    engine::Input seen = Frame(Press(p));
    EXPECT_FALSE(seen.pressedThisFrame);
    EXPECT_FALSE(seen.pointerHeld);
    EXPECT_TRUE(ads.cardShown()) << "closes on the lift, not the press";
    engine::Input held;
    held.pointer = p;
    held.pointerHeld = true;
    EXPECT_FALSE(Frame(held).pointerHeld);
    // The card is gone by the end of this frame, yet the release is still withheld. Clearing the
    // input only while a card remains open would let this lift through.
    seen = Frame(Release(p));
    EXPECT_FALSE(seen.releasedThisFrame) << "the lift that closes it is the card's too";
    EXPECT_FALSE(ads.cardShown());
    // The next touch is the game's again.
    const engine::Input next = Press(p);
    EXPECT_TRUE(Untouched(Frame(next), next));
}

TEST_F(HouseAdsTest, BackKeyClosesTheCardAndTheGameDoesNotSeeIt) {
    auto ad = LoadedAdvert();
    ad->Show();
    engine::Input back;
    back.backPressed = true;
    // Unlike a touch, the back key closes the card on the press itself, within one frame.
    const engine::Input taken = Frame(back);
    EXPECT_FALSE(taken.backPressed);
    EXPECT_TRUE(taken.backTaken) << "the game learns a press went to the card";
    EXPECT_FALSE(ads.cardShown());
    // The same input again, now with no card up: it passes through, and backTaken stays false
    // because it describes this frame alone.
    const engine::Input next = Frame(back);
    EXPECT_TRUE(next.backPressed);
    EXPECT_FALSE(next.backTaken);
}

TEST_F(HouseAdsTest, PressOnTheBannerIsItsOwnButALiftOverItIsNot) {
    auto banner = ShownBanner();
    // Past the 30 frames of the load, since a banner takes touches only once it is filled.
    Frames(40);
    ASSERT_TRUE(ads.bannerShown());
    const HouseAds::Box box = HouseAds::BannerBox(kScreen);
    const engine::Vec2 onBanner{box.x + box.w / 2, box.y + box.h / 2};
    // Two pixels over the strip's top edge: on this screen the strip starts at y = 885, so this
    // point is at 883.
    const engine::Vec2 above{onBanner.x, box.y - 2};

    engine::Input seen = Frame(Press(onBanner));
    EXPECT_FALSE(seen.pressedThisFrame);
    // The press decides who owns the gesture. This lift is outside the strip but is withheld,
    // because its press was on the banner.
    EXPECT_FALSE(Frame(Release(above)).releasedThisFrame) << "its lift goes with it";

    // A drag from the tray that ends over the banner must end in the game.
    const engine::Input press = Press(above);
    EXPECT_TRUE(Untouched(Frame(press), press));
    const engine::Input lift = Release(onBanner);
    EXPECT_TRUE(Untouched(Frame(lift), lift));
}

TEST_F(HouseAdsTest, EmptyBannerTakesNoTouch) {
    ads.SetFailLoads(true);
    auto banner = ShownBanner();
    // Long enough for a load to have arrived, so it is the failed load that leaves the strip open
    // to the game, not the wait.
    Frames(40);
    const HouseAds::Box box = HouseAds::BannerBox(kScreen);
    const engine::Input press = Press({box.x + 10, box.y + 10});
    EXPECT_TRUE(Untouched(Frame(press), press));
}

// A screen in pixels and the banner's box expected on it, as x, y, width, height.
struct BannerBoxCase {
    engine::Vec2 screen;
    HouseAds::Box box;
};

class BannerBoxTest : public ::testing::TestWithParam<BannerBoxCase> {};

// The size is 320 x 50 dp. For 768 x 1024, dp = min(2.13, 1.6) = 1.6, giving 512 x 80; centring
// gives x = (768 - 512) / 2 = 128, and resting on the bottom edge gives y = 1024 - 80 = 944.
TEST_P(BannerBoxTest, StandardSizeInDpCentredAtTheBottom) {
    const auto& c = GetParam();
    const HouseAds::Box b = HouseAds::BannerBox(c.screen);
    EXPECT_FLOAT_EQ(b.x, c.box.x);
    EXPECT_FLOAT_EQ(b.y, c.box.y);
    EXPECT_FLOAT_EQ(b.w, c.box.w);
    EXPECT_FLOAT_EQ(b.h, c.box.h);
}

// dp = min(w / 360, h / 640).
INSTANTIATE_TEST_SUITE_P(Screens, BannerBoxTest,
                         ::testing::Values(BannerBoxCase{{360, 640}, {20, 590, 320, 50}},
                                           BannerBoxCase{{540, 960}, {30, 885, 480, 75}},
                                           BannerBoxCase{{768, 1024}, {128, 944, 512, 80}},
                                           BannerBoxCase{{1080, 2520}, {60, 2370, 960, 150}},
                                           BannerBoxCase{{1536, 2048}, {256, 1888, 1024, 160}}));

// Draw commands on the overlay layer and the rectangle their vertices span.
struct Drawn {
    int commands = 0;
    // Inside out to begin with, so the first vertex sets all four bounds. With no triangles the
    // minimum stays above the maximum.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Drawn OverlayDrawing(const engine::DrawList& list) {
    Drawn d;
    for (const engine::DrawCommand& c : list.commands) {
        if (c.layer != engine::kOverlayLayer)
            continue;
        ++d.commands;
        // Text is counted but not measured, so the bounds describe the filled shapes only.
        if (c.kind != engine::DrawCommand::Kind::Triangles)
            continue;
        // `first` and `count` select a run of indices, not of vertices; each index then leads to
        // its vertex.
        for (std::uint32_t i = c.first; i < c.first + c.count; ++i) {
            const engine::Vec2 p = list.vertices[list.indices[i]].position;
            d.minX = std::min(d.minX, p.x);
            d.minY = std::min(d.minY, p.y);
            d.maxX = std::max(d.maxX, p.x);
            d.maxY = std::max(d.maxY, p.y);
        }
    }
    return d;
}

TEST_F(HouseAdsTest, BannerDrawsInItsStripAndTheCardOverTheWholeScreen) {
    engine::DrawList list;
    auto banner = ShownBanner();
    ads.Draw(list, kScreen);
    EXPECT_EQ(OverlayDrawing(list).commands, 0) << "nothing while the banner is empty";

    Frames(40);
    // The list is reused, so it is cleared before each draw to keep the earlier commands out of
    // the count and bounds.
    list.Clear();
    ads.Draw(list, kScreen);
    const Drawn strip = OverlayDrawing(list);
    const HouseAds::Box box = HouseAds::BannerBox(kScreen);
    EXPECT_GE(strip.commands, 2) << "the strip and its line";
    EXPECT_FLOAT_EQ(strip.minY, box.y);
    EXPECT_FLOAT_EQ(strip.maxY, kScreen.y);
    EXPECT_FLOAT_EQ(strip.minX, box.x);
    EXPECT_FLOAT_EQ(strip.maxX, box.x + box.w);
    EXPECT_GT(engine::kOverlayLayer, engine::kUiLayerBase) << "above the game's UI";

    // The returned advert is a temporary destroyed at the end of this statement. The card stays
    // up, as a shown card outlives its advert.
    LoadedAdvert()->Show();
    list.Clear();
    ads.Draw(list, kScreen);
    const Drawn card = OverlayDrawing(list);
    EXPECT_FLOAT_EQ(card.minX, 0);
    EXPECT_FLOAT_EQ(card.minY, 0);
    EXPECT_FLOAT_EQ(card.maxX, kScreen.x);
    EXPECT_FLOAT_EQ(card.maxY, kScreen.y);
}

// Banner after banner, each with the next tip: the line keeps one size on a screen, and the
// strip under it is opaque.
TEST_F(HouseAdsTest, EveryTipOfTheBannerIsDrawnAtOneSizeOnAnOpaqueStrip) {
    // Three scales, 1.25, 1.5 and 3. Only Draw is given this size; the frames still pass kScreen
    // to Update.
    for (const engine::Vec2 screen : {engine::Vec2{480, 800}, kScreen, engine::Vec2{1080, 2400}}) {
        std::vector<float> sizes;
        for (std::size_t i = 0; i < HouseAds::Tips().size(); ++i) {
            // A new banner each time round moves on to another tip, so one pass per tip compares
            // short and long lines alike.
            auto banner = ShownBanner();
            Frames(40);
            engine::DrawList list;
            ads.Draw(list, screen);
            for (const engine::DrawCommand& c : list.commands) {
                if (c.kind == engine::DrawCommand::Kind::Text) {
                    sizes.push_back(c.pixelSize);
                } else if (c.first == 0) {
                    // A command starting at index 0 is the first shape drawn, the strip under the
                    // line. Its first vertex stands for its opacity.
                    EXPECT_EQ(list.vertices[list.indices[0]].color.a, 1.0f) << "the strip";
                }
            }
        }
        // Exactly one line of text per banner; a missing or split line would make the comparison
        // of sizes below meaningless.
        ASSERT_EQ(sizes.size(), HouseAds::Tips().size());
        for (float size : sizes)
            EXPECT_FLOAT_EQ(size, sizes[0]) << "on " << screen.x << " x " << screen.y;
    }
}

// The colours the overlay's triangles give the point `p`, in drawing order (the last on top).
std::vector<engine::Color> ColoursAt(const engine::DrawList& list, engine::Vec2 p) {
    std::vector<engine::Color> out;
    // Twice the signed area of the triangle a, b, c; the sign tells which way it winds.
    auto cross = [](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (const engine::DrawCommand& c : list.commands) {
        if (c.layer != engine::kOverlayLayer || c.kind != engine::DrawCommand::Kind::Triangles)
            continue;
        for (std::uint32_t i = c.first; i + 2 < c.first + c.count; i += 3) {
            const engine::Vertex& a = list.vertices[list.indices[i]];
            const engine::Vertex& b = list.vertices[list.indices[i + 1]];
            const engine::Vertex& d = list.vertices[list.indices[i + 2]];
            const float area = cross(a.position, b.position, d.position);
            // A triangle with no area covers nothing and would divide by zero below.
            if (area == 0)
                continue;
            // Weights of the three corners, which add up to 1. With corners (0,0), (4,0), (0,4)
            // and p = (1,1), area is 16, u = 8/16 = 0.5, v = 4/16 = 0.25 and w = 0.25. Dividing by
            // the signed area makes them positive inside for either winding.
            const float u = cross(b.position, d.position, p) / area;
            const float v = cross(d.position, a.position, p) / area;
            const float w = 1 - u - v;
            if (u < 0 || v < 0 || w < 0)
                continue;
            out.push_back(a.color * u + b.color * v + d.color * w);
            // At most one colour per command. A point on the edge shared by two triangles of a
            // shape would otherwise count as two layers, and the tests below compare layer counts.
            break;
        }
    }
    return out;
}

// Adds a screen size to the fixture. It goes to Draw and the box functions, while frames keep
// using kScreen.
class CardLookTest : public HouseAdsTest, public ::testing::WithParamInterface<engine::Vec2> {};

// The card is one of the game's panels: rounded (its box's corners show only the shade behind
// it), a lighter top than bottom, and a round close mark with a white cross in its top-right
// corner, all inside the card.
TEST_P(CardLookTest, CardIsARoundedPanelWithACloseMark) {
    const engine::Vec2 screen = GetParam();
    LoadedAdvert()->Show();
    engine::DrawList list;
    ads.Draw(list, screen);
    const HouseAds::Box card = HouseAds::CardBox(screen);
    ASSERT_GT(card.w, 0);
    EXPECT_GE(card.x, 0);
    EXPECT_LE(card.x + card.w, screen.x);

    // One pixel in from the box's top corners. A square panel would add its own layer there and
    // make the count 2.
    for (const engine::Vec2 corner :
         {engine::Vec2{card.x + 1, card.y + 1}, engine::Vec2{card.x + card.w - 1, card.y + 1}}) {
        EXPECT_EQ(ColoursAt(list, corner).size(), 1u) << "only the shade at a rounded corner";
    }
    // Both samples share one x, left of the close mark, so only the height differs. At least two
    // layers means the panel lies over the shade.
    const auto top = ColoursAt(list, {card.x + card.w * 0.3f, card.y + card.h * 0.3f});
    const auto bottom = ColoursAt(list, {card.x + card.w * 0.3f, card.y + card.h * 0.95f});
    ASSERT_GE(top.size(), 2u);
    ASSERT_GE(bottom.size(), 2u);
    auto brightness = [](const std::vector<engine::Color>& layers) {
        // What the layers blend to over black.
        engine::Color out{0, 0, 0, 1};
        // Ordinary alpha blending in drawing order: a channel moves from its present value towards
        // the layer's by the layer's alpha, so 1.0 at alpha 0.5 over black gives 0.5.
        for (const engine::Color& c : layers)
            out = {out.r + (c.r - out.r) * c.a, out.g + (c.g - out.g) * c.a,
                   out.b + (c.b - out.b) * c.a, 1};
        return out.r + out.g + out.b;
    };
    EXPECT_GT(brightness(top), brightness(bottom)) << "lit from the top";

    const HouseAds::Box mark = HouseAds::CloseMarkBox(screen);
    EXPECT_GT(mark.x, card.x + card.w / 2);
    EXPECT_LT(mark.y + mark.h, card.y + card.h / 2);
    EXPECT_LE(mark.x + mark.w, card.x + card.w);
    EXPECT_GE(mark.y, card.y);
    const auto centre = ColoursAt(list, {mark.x + mark.w / 2, mark.y + mark.h / 2});
    ASSERT_FALSE(centre.empty());
    EXPECT_EQ(centre.back(), engine::Color::White()) << "the cross";
    // On the mark's centre line but only 15% down from its top: inside the circle and above the
    // arms of the cross.
    const auto face = ColoursAt(list, {mark.x + mark.w / 2, mark.y + mark.h * 0.15f});
    ASSERT_FALSE(face.empty());
    EXPECT_GT(face.back().r, face.back().b) << "a jewel face round the cross";
    // Compares a point just inside the corner of the mark's box with one two pixels left of the
    // box. Equal counts mean the face adds no layer at the corner; a square face would.
    EXPECT_EQ(ColoursAt(list, {mark.x + 1, mark.y + 1}).size(),
              ColoursAt(list, {mark.x - 2, mark.y + 1}).size())
        << "the mark is round: its box's corner shows the card, not the face";
}

INSTANTIATE_TEST_SUITE_P(Screens, CardLookTest,
                         ::testing::Values(engine::Vec2{540, 960}, engine::Vec2{1080, 2400},
                                           engine::Vec2{1536, 2048}, engine::Vec2{360, 640}));

TEST(HouseAdsOff, EveryCallDoesNothingAndNothingIsDrawnOrTaken) {
    HouseAds ads(false);
    bool initialised = false, delivered = false;
    ads.Initialize([&] { initialised = true; });
    auto banner = ads.CreateBanner("unit", engine::AdSize::Banner(), engine::AdPosition::Bottom);
    ASSERT_NE(banner, nullptr) << "callers still get an object to hold";
    banner->LoadAd({});
    banner->Show();
    ads.LoadInterstitial("unit", {}, [&](auto, auto) { delivered = true; });
    const HouseAds::Box box = HouseAds::BannerBox(kScreen);
    // A press on the banner's place together with the back key: input that a working service with
    // a banner or a card up would take.
    engine::Input in;
    in.pointer = {box.x + 5, box.y + 5};
    in.pointerHeld = in.pressedThisFrame = true;
    in.backPressed = true;
    double now = 0;
    // 300 frames are five seconds, well past both load delays, so anything still due would have
    // arrived.
    for (int i = 0; i < 300; ++i, now += kStep) {
        // A fresh copy each frame, because Update may edit what it is given.
        engine::Input copy = in;
        ads.Update(now, kScreen, copy);
        EXPECT_TRUE(copy.pressedThisFrame && copy.backPressed);
    }
    EXPECT_FALSE(initialised);
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(ads.bannerRequests(), 0);
    EXPECT_EQ(ads.interstitialsShown(), 0);
    engine::DrawList list;
    ads.Draw(list, kScreen);
    EXPECT_TRUE(list.commands.empty());
}

// Through the engine: the card keeps taps from the scene's buttons.
TEST(HouseAdsInTheEngine, SceneButtonGetsNoTapWhileTheCardIsUp) {
    HouseAds ads;
    fakes::FakeEngine fx;
    // One object fills two of the three services. It is declared before the engine, so it outlives
    // the engine that points to it.
    fx.engine.SetServices({&ads, nullptr, &ads});
    int taps = 0;
    fx.Load([&](engine::Scene& s) {
        auto& root = s.CreateNode("Canvas");
        root.AddComponent<engine::Canvas>();
        auto& n = s.CreateNode("Button", &root);
        auto& rect = n.AddComponent<engine::UiRect>();
        // Anchors from 0 to 1 with no extra size stretch the button over the whole canvas, so the
        // tap in the middle is sure to hit it.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        n.AddComponent<engine::TapArea>().onTap = [&] { ++taps; };
    });
    // Press and lift each get a frame, so the engine sees them as two separate events.
    auto tap = [&] {
        fx.platform.Press({270, 480});
        fx.engine.RunFrame();
        fx.platform.Release();
        fx.engine.RunFrame();
    };
    tap();
    // Shows that the button works without a card; otherwise the unchanged count later would prove
    // nothing.
    ASSERT_EQ(taps, 1);

    std::unique_ptr<engine::InterstitialAd> held;
    ads.LoadInterstitial("unit", {}, [&](auto ad, auto) { held = std::move(ad); });
    // The advert is due after 90 frames; the limit ends the loop if it never comes, and the
    // assertion below reports it.
    for (int i = 0; i < 100 && !held; ++i)
        fx.engine.RunFrame();
    ASSERT_NE(held, nullptr);
    held->Show();
    fx.engine.RunFrame();
    EXPECT_GE(fx.platform.fakeRenderer().last.commands.size(), 1u);
    // The whole tap belongs to the card: its lift closes the card and the button sees neither
    // half. The next tap reaches the button again.
    tap();
    EXPECT_EQ(taps, 1) << "the tap went to the card";
    EXPECT_FALSE(ads.cardShown());
    tap();
    EXPECT_EQ(taps, 2);
}

}  // namespace
