#pragma once

#include <memory>
#include <string>

#include "engine/AdsSdk.h"
#include "engine/Component.h"

namespace tessel {

// Advertising: a bottom banner asked anew at every game start, and a full-screen advert kept
// loaded in advance and shown at game over and at a restart. Keeps no counters or timers: every
// call shows an advert if the service has one ready. Without a service every call does nothing.
class AdsController : public engine::Component {
  public:
    static inline AdsController* instance = nullptr;
    static AdsController* Instance() { return instance; }

    std::string bannerId;
    std::string fullPanelId;
    std::unique_ptr<engine::BannerView> bannerView;
    std::unique_ptr<engine::InterstitialAd> interstitial;

    ~AdsController() override;
    void Awake() override;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void RequestBanner();
    void RequestInterstitial();
    static engine::AdRequest createAdRequest() { return {}; }

  private:
    engine::AdsSdk* sdk_ = nullptr;
    // Load callbacks that arrive after the controller is gone find this expired.
    std::shared_ptr<AdsController*> self_ = std::make_shared<AdsController*>(this);
};

}  // namespace tessel
