/*
 * Keeps one banner and one full-screen advert on top of the engine's ads service. Awake has to run
 * first, because it fetches the service and starts the first full-screen load. Showing that advert
 * at once asks for the next, and the load callback stores the result for a later call.
 */
#include "game/flow/AdsController.h"

#include "engine/Engine.h"

namespace tessel {

AdsController::~AdsController() {
    // A later controller may have registered itself since; its entry must survive this one's
    // destruction.
    if (instance == this)
        instance = nullptr;
}

void AdsController::Awake() {
    instance = this;
    sdk_ = engine().ads();
    if (!sdk_)
        return;
    sdk_->Initialize([] {});
    RequestInterstitial();
}

void AdsController::ShowBanner() {
    RequestBanner();
    if (bannerView)
        bannerView->Show();
}

void AdsController::HideBanner() {
    // The released banner is kept until the next request replaces it.
    if (bannerView) {
        bannerView->Hide();
        bannerView->Destroy();
    }
}

void AdsController::RequestBanner() {
    HideBanner();
    if (!sdk_)
        return;
    bannerView = sdk_->CreateBanner(bannerId, engine::AdSize::Banner(), engine::AdPosition::Bottom);
    if (bannerView)
        bannerView->LoadAd(createAdRequest());
}

void AdsController::ShowInterstitial() {
    if (interstitial && interstitial->CanShowAd())
        interstitial->Show();
    // Requested even when nothing was ready to show, so a failed load is tried again on the next
    // call.
    RequestInterstitial();
}

void AdsController::RequestInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    if (!sdk_)
        return;
    std::weak_ptr<AdsController*> self = self_;
    sdk_->LoadInterstitial(
        fullPanelId, createAdRequest(),
        [self](std::unique_ptr<engine::InterstitialAd> ad, std::optional<engine::AdError> error) {
            // Only the delivered advert is kept; an error keeps none.
            if (auto alive = self.lock(); alive && ad && !error)
                (*alive)->interstitial = std::move(ad);
        });
}

}  // namespace tessel
