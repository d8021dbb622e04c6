#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The mobile advertising service as the game uses it: a banner view and an interstitial advert.
// The service outlives every object it hands out.

// Targeting and extras of one advert request; the game asks with none.
struct AdRequest {};

// Banner size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Bottom };

struct AdError {
    std::string message;
};

// One banner on screen. It fills itself when an advert arrives after LoadAd.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Frees the banner; the object stays but does nothing more.
    virtual void Destroy() = 0;
};

// One loaded full-screen advert.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // Frees the advert; one already on screen may stay until it closes.
    virtual void Destroy() = 0;
};

class AdsSdk {
  public:
    using InitCallback = std::function<void()>;
    // Delivers a loaded advert, or none and an error.
    using InterstitialCallback =
        std::function<void(std::unique_ptr<InterstitialAd>, std::optional<AdError>)>;

    virtual ~AdsSdk() = default;
    virtual void Initialize(InitCallback done) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    // The callback comes later, at the start of some frame, never inside this call.
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  InterstitialCallback done) = 0;
};

}  // namespace engine
