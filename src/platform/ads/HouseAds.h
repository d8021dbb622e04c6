#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AdsSdk.h"
#include "engine/Overlay.h"

namespace platform {

class HouseBanner;

// The advertising service on the desktop and headless: the "adverts" are the game's own tips.
// The banner is a quiet strip of the standard banner size at the bottom of the screen; the
// interstitial is a full-screen card in the look of the game's panels that closes on a tap or
// by itself. Loads finish after a
// short delay of the engine's real time (the fixed clock when headless), so an advert that is
// not ready yet is a real case. Switched off, every call does nothing and nothing is drawn.
class HouseAds final : public engine::AdsSdk, public engine::Overlay {
  public:
    struct Timing {
        double bannerLoad = 0.5;        // seconds from LoadAd until the banner fills
        double interstitialLoad = 1.5;  // seconds from LoadInterstitial until the callback
        double cardSeconds = 2.0;       // the card closes by itself after this long
    };
    // Where the banner lies, in screen pixels (y down).
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(engine::Vec2 p) const {
            return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
        }
    };

    explicit HouseAds(bool enabled = true);
    HouseAds(bool enabled, Timing timing);
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;
    ~HouseAds() override;

    // engine::AdsSdk
    void Initialize(InitCallback done) override;
    std::unique_ptr<engine::BannerView> CreateBanner(const std::string& unitId, engine::AdSize size,
                                                     engine::AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, const engine::AdRequest& request,
                          InterstitialCallback done) override;

    // engine::Overlay
    void Update(double realtime, engine::Vec2 screen, engine::Input& input) override;
    void Draw(engine::DrawList& list, engine::Vec2 screen) const override;

    // Handed, each frame a loaded card waits to open, the shapes it will draw when it does, so
    // whoever draws them can make them ahead of its first frame.
    using AheadSink = std::function<void(const engine::DrawList&)>;
    void SetAhead(AheadSink sink) { ahead_ = std::move(sink); }

    // Loads that start from now on fail (tests).
    void SetFailLoads(bool fail) { failLoads_ = fail; }

    bool enabled() const { return enabled_; }
    // A filled banner is on screen.
    bool bannerShown() const;
    // The tip the banner on screen shows; empty without one.
    std::string_view bannerTip() const;
    int bannerRequests() const { return bannerRequests_; }
    int interstitialsShown() const { return interstitialsShown_; }
    bool cardShown() const { return card_.open; }
    std::string_view cardTip() const;

    // Pixels per density-independent pixel on the desktop: the screen against a 360 x 640 phone.
    static float DpScale(engine::Vec2 screen);
    // The banner's strip: the standard size in dp, centred at the bottom.
    static Box BannerBox(engine::Vec2 screen, engine::AdSize size = engine::AdSize::Banner());
    // The card in the middle of the screen, and its close mark in the card's top-right corner.
    static Box CardBox(engine::Vec2 screen);
    static Box CloseMarkBox(engine::Vec2 screen);
    static const std::vector<std::string_view>& Tips();

  private:
    friend class HouseBanner;
    friend class HouseInterstitial;

    struct PendingLoad {
        double due = 0;
        bool fails = false;
        InterstitialCallback done;
    };
    struct Card {
        bool open = false;
        double openedAt = 0;
        int tip = 0;
    };

    void Register(HouseBanner& banner);
    void Unregister(HouseBanner& banner);
    int NextTip() { return tipCounter_++; }
    void OpenCard(int tip);
    void FinishLoads();
    void TakeInput(engine::Input& input);
    const HouseBanner* VisibleBanner() const;
    void DrawBanner(engine::DrawList& list, engine::Vec2 screen, const HouseBanner& b) const;
    void DrawCard(engine::DrawList& list, engine::Vec2 screen) const;
    // The card's shapes with `left` of its time to go.
    void DrawCardShapes(engine::DrawList& list, engine::Vec2 screen, double left) const;
    void HandAhead(engine::Vec2 screen);

    bool enabled_;
    Timing timing_;
    bool failLoads_ = false;
    double now_ = 0;
    engine::Vec2 screen_;
    InitCallback initDone_;
    std::vector<HouseBanner*> banners_;
    std::vector<PendingLoad> loads_;
    Card card_;
    bool capturing_ = false;  // a finger the overlay took, until it lifts
    int tipCounter_ = 0;
    int cardsReady_ = 0;  // loaded, neither shown nor thrown away
    AheadSink ahead_;
    engine::DrawList aheadList_;
    int bannerRequests_ = 0;
    int interstitialsShown_ = 0;
};

}  // namespace platform
