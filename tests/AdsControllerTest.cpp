// The advertising controller against a scripted advertising service: what it asks for, when it
// shows, what it lets go.
#include "game/flow/AdsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/AdsSdk.h"
#include "engine/Node.h"

namespace {

using tessel::AdsController;

// Every banner and advert it makes, and every load it was asked for; loads finish only when a
// test says so.
class FakeAdsSdk : public engine::AdsSdk {
  public:
    // The controller owns the banner through the unique_ptr from CreateBanner, while the fake
    // keeps a bare pointer to read what was called on it. Once the controller lets go, that
    // pointer dangles, so a test that expects this must watch `alive` instead.
    struct Banner : engine::BannerView {
        std::string unitId;
        engine::AdSize size;
        engine::AdPosition position = engine::AdPosition::Bottom;
        int loads = 0;
        bool visible = false;
        bool destroyed = false;
        bool* alive = nullptr;
        ~Banner() override {
            if (alive)
                *alive = false;
        }
        void LoadAd(const engine::AdRequest&) override { ++loads; }
        void Show() override { visible = true; }
        void Hide() override { visible = false; }
        void Destroy() override { destroyed = true; }
    };
    // Released (Destroy) and freed (deleted) are seen through flags that outlive it.
    struct Advert : engine::InterstitialAd {
        // Deliver sets this before handing the advert over; Show dereferences it without a check.
        FakeAdsSdk* sdk = nullptr;
        bool ready = true;
        bool destroyed = false;
        // Both flags belong to the test and stay null when it does not care. They are separate
        // because dropping the unique_ptr would set `freed` without Destroy ever being called.
        bool* released = nullptr;
        bool* freed = nullptr;
        ~Advert() override {
            if (freed)
                *freed = true;
        }
        // A destroyed advert also refuses to show, whatever `ready` says.
        bool CanShowAd() const override { return ready && !destroyed; }
        // Counted in the service because the controller frees the advert right after showing it,
        // taking any count of its own along.
        void Show() override { ++sdk->shows; }
        void Destroy() override {
            destroyed = true;
            if (released)
                *released = true;
        }
    };
    // A request stays in the list after it is answered, so an index keeps meaning the same request
    // for the whole test.
    struct Load {
        std::string unitId;
        InterstitialCallback done;
    };

    void Initialize(InitCallback done) override {
        ++initializations;
        // Kept, not run: most tests never call it, yet still find a first load to answer, so
        // loading must not wait for initialisation to complete.
        init = std::move(done);
    }
    std::unique_ptr<engine::BannerView> CreateBanner(const std::string& unitId, engine::AdSize size,
                                                     engine::AdPosition position) override {
        auto b = std::make_unique<Banner>();
        b->unitId = unitId;
        b->size = size;
        b->position = position;
        banners.push_back(b.get());
        return b;
    }
    void LoadInterstitial(const std::string& unitId, const engine::AdRequest&,
                          InterstitialCallback done) override {
        loads.push_back({unitId, std::move(done)});
    }

    // Finishes load i with an advert (returned, still owned by whoever holds it) or an error.
    Advert* Deliver(std::size_t i, bool ready = true, bool* released = nullptr,
                    bool* freed = nullptr) {
        auto ad = std::make_unique<Advert>();
        ad->sdk = this;
        ad->ready = ready;
        ad->released = released;
        ad->freed = freed;
        Advert* raw = ad.get();
        loads.at(i).done(std::move(ad), std::nullopt);
        return raw;
    }
    void Fail(std::size_t i) { loads.at(i).done(nullptr, engine::AdError{"no fill"}); }

    int initializations = 0;
    InitCallback init;
    std::vector<Banner*> banners;  // only the last is sure to be alive
    std::vector<Load> loads;
    int shows = 0;
};

class AdsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service has to be in place before the scene loads, because the controller
        // initialises it and asks for its first advert during that load.
        fx.engine.SetServices({&sdk, nullptr, nullptr});
        fx.Load([this](engine::Scene& s) {
            ads = &s.CreateNode("Ads").AddComponent<AdsController>();
            // The ids are set after AddComponent returns, yet the first request is expected to
            // carry "full-unit", so the controller must not read them while it is being
            // constructed.
            ads->bannerId = "banner-unit";
            ads->fullPanelId = "full-unit";
        });
    }

    // Members are destroyed in reverse order, so declaring this before fx keeps it valid while the
    // engine tears down the controller and its adverts.
    FakeAdsSdk sdk;  // outlives the scene, as the real service does
    fakes::FakeEngine fx;
    AdsController* ads = nullptr;
};

TEST_F(AdsControllerTest, CreationRegistersInitialisesAndLoadsTheFirstInterstitial) {
    EXPECT_EQ(AdsController::Instance(), ads);
    EXPECT_EQ(sdk.initializations, 1);
    ASSERT_TRUE(sdk.init);
    sdk.init();  // the completion does nothing the controller relies on
    ASSERT_EQ(sdk.loads.size(), 1u);
    EXPECT_EQ(sdk.loads[0].unitId, "full-unit");
    EXPECT_EQ(ads->interstitial, nullptr);
    EXPECT_TRUE(sdk.banners.empty()) << "banners come with the first game";
}

TEST_F(AdsControllerTest, GameOverBeforeTheFirstAdvertLoadedShowsNothingAndAsksAgain) {
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 0);
    // Load 0 is still unanswered, and the attempt adds load 1 without waiting for it.
    ASSERT_EQ(sdk.loads.size(), 2u) << "a new load starts at every show attempt";
    EXPECT_EQ(sdk.loads[1].unitId, "full-unit");

    // The late first advert is simply kept and shown at the next chance.
    sdk.Deliver(0);
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 1);
}

TEST_F(AdsControllerTest, LoadedAdvertShowsOnceIsReleasedAndTheNextOneLoads) {
    FakeAdsSdk::Advert* first = sdk.Deliver(0);
    ASSERT_EQ(ads->interstitial.get(), first);

    // From here on `first` dangles, since showing frees the advert; the checks go through the
    // counters and the controller's own pointer.
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 1);
    EXPECT_EQ(ads->interstitial, nullptr) << "released right after the show";
    ASSERT_EQ(sdk.loads.size(), 2u);

    // Two quick restarts: the second finds nothing ready.
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 1);
    EXPECT_EQ(sdk.loads.size(), 3u);

    // Load 1 is still unanswered. Finishing load 2 ahead of it shows that requests may be answered
    // out of order, and that any delivered advert serves the next show.
    sdk.Deliver(2);
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 2);
}

TEST_F(AdsControllerTest, AdvertThatCannotShowIsReleasedUnshown) {
    // The advert writes to these locals from Destroy and its destructor, so it has to be gone
    // before the test returns; ShowInterstitial is expected to free it.
    bool released = false, freed = false;
    sdk.Deliver(0, /*ready=*/false, &released, &freed);
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 0);
    EXPECT_TRUE(released) << "released through the service, not only dropped";
    EXPECT_TRUE(freed);
    EXPECT_EQ(ads->interstitial, nullptr);
    EXPECT_EQ(sdk.loads.size(), 2u);
}

TEST_F(AdsControllerTest, LoadErrorHoldsNothingAndIsNotRetriedUntilTheNextRequest) {
    // The callback gets a null advert together with the error, so the controller must cope with
    // having nothing to hold.
    sdk.Fail(0);
    EXPECT_EQ(ads->interstitial, nullptr);
    EXPECT_EQ(sdk.loads.size(), 1u) << "no retry of its own";
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.shows, 0);
    EXPECT_EQ(sdk.loads.size(), 2u);
}

TEST_F(AdsControllerTest, EachBannerIsANewRequestAndThePreviousOneIsHiddenAndReleased) {
    ads->ShowBanner();
    ASSERT_EQ(sdk.banners.size(), 1u);
    FakeAdsSdk::Banner* first = sdk.banners[0];
    EXPECT_EQ(first->unitId, "banner-unit");
    EXPECT_EQ(first->size.width, 320);
    EXPECT_EQ(first->size.height, 50);
    EXPECT_EQ(first->position, engine::AdPosition::Bottom);
    EXPECT_EQ(first->loads, 1);
    EXPECT_TRUE(first->visible);

    // The flag is attached before the second ShowBanner because that call frees the first banner;
    // afterwards `first` must not be read.
    bool firstAlive = true;
    first->alive = &firstAlive;
    ads->ShowBanner();
    ASSERT_EQ(sdk.banners.size(), 2u);
    EXPECT_FALSE(firstAlive) << "the old banner is replaced, not kept alongside";
    FakeAdsSdk::Banner* second = sdk.banners[1];
    EXPECT_EQ(second->loads, 1);
    EXPECT_TRUE(second->visible);
    EXPECT_FALSE(second->destroyed);
}

TEST_F(AdsControllerTest, HideBannerHidesAndReleasesButKeepsTheReference) {
    ads->ShowBanner();
    FakeAdsSdk::Banner* b = sdk.banners.back();
    ads->HideBanner();
    // Reading b after HideBanner works because the controller still owns the banner, which the
    // pointer comparison below confirms.
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(b->destroyed);
    EXPECT_EQ(ads->bannerView.get(), b);
    ads->HideBanner();  // a second time is harmless
    EXPECT_EQ(sdk.banners.size(), 1u);
}

TEST_F(AdsControllerTest, AdvertDeliveredAfterTheSceneIsGoneIsDropped) {
    // Loading another scene destroys the controller while load 0 is pending. Its callback lives on
    // in the fake, so it must not touch the dead controller when it finally runs.
    fx.Load([](engine::Scene&) {}, "other");
    EXPECT_EQ(AdsController::Instance(), nullptr);
    bool freed = false;
    sdk.Deliver(0, true, nullptr, &freed);
    EXPECT_TRUE(freed) << "nobody is left to hold it";
}

// A plain TEST, because the fixture would install the fake service. Without one, each call must
// return early and leave both pointers null.
TEST(AdsControllerWithoutService, EveryCallDoesNothing) {
    fakes::FakeEngine fx;
    AdsController* ads = nullptr;
    fx.Load([&](engine::Scene& s) { ads = &s.CreateNode("Ads").AddComponent<AdsController>(); });
    ads->ShowBanner();
    ads->ShowInterstitial();
    ads->HideBanner();
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_EQ(ads->interstitial, nullptr);
}

}  // namespace
