#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <utility>

#include "engine/Renderer.h"

namespace platform {

namespace {

// Clock sums of fixed steps land a hair short of a round delay.
constexpr double kEpsilon = 1e-9;
// DejaVu Sans Bold's mean advance, in ems, for fitting a line to a width.
constexpr float kMeanAdvance = 0.64f;

const engine::Color kStrip{0.075f, 0.085f, 0.19f, 0.97f};
const engine::Color kHairline{1, 1, 1, 0.14f};
const engine::Color kStripText{0.86f, 0.89f, 1.0f, 0.85f};
const engine::Color kShade{0.03f, 0.035f, 0.09f, 1};
const engine::Color kCard{0.10f, 0.12f, 0.27f, 1};
const engine::Color kGold{1.0f, 0.86f, 0.42f, 1};
const engine::Color kMuted{1, 1, 1, 0.55f};

void FillBox(engine::DrawList& list, const HouseAds::Box& b, engine::Color c) {
    const engine::Vec2 corners[4] = {
        {b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
    const engine::Vec2 uv[4] = {};
    list.AddQuad(engine::kOverlayLayer, engine::kNoTexture, corners, uv, c);
}

// One centred line no wider than `width`.
void Line(engine::DrawList& list, std::string_view text, engine::Vec2 centre, float pixels,
          float width, engine::Color c) {
    if (text.empty())
        return;
    const float fit = width / (kMeanAdvance * static_cast<float>(text.size()));
    list.AddText(engine::kOverlayLayer, text, centre, std::min(pixels, fit), c,
                 engine::TextAlign::Center, true);
}

// The banner's one line, made once so drawing does not allocate.
std::string_view BannerLine(int tip) {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (std::string_view t : HouseAds::Tips())
            out.push_back("Tip: " + std::string(t));
        return out;
    }();
    return lines[static_cast<std::size_t>(tip) % lines.size()];
}

}  // namespace

// A banner view of the house: filled with a tip once its load is done.
class HouseBanner final : public engine::BannerView {
  public:
    HouseBanner(HouseAds& ads, engine::AdSize size) : ads_(&ads), size_(size) {
        ads_->Register(*this);
    }
    ~HouseBanner() override { ads_->Unregister(*this); }

    void LoadAd(const engine::AdRequest& /*request*/) override {
        if (!ads_->enabled_ || destroyed_)
            return;
        ++ads_->bannerRequests_;
        loaded_ = false;
        loading_ = true;
        fails_ = ads_->failLoads_;
        due_ = ads_->now_ + ads_->timing_.bannerLoad;
        tip_ = ads_->NextTip();
    }
    void Show() override { visible_ = !destroyed_ && ads_->enabled_; }
    void Hide() override { visible_ = false; }
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
        loading_ = false;
    }

    // A failed load leaves the banner empty, as a real one without an advert.
    void Advance(double now) {
        if (loading_ && now + kEpsilon >= due_) {
            loading_ = false;
            loaded_ = !fails_;
        }
    }
    bool Drawn() const { return visible_ && loaded_ && !destroyed_; }
    int tip() const { return tip_; }
    engine::AdSize size() const { return size_; }

  private:
    HouseAds* ads_;
    engine::AdSize size_;
    bool visible_ = false, loaded_ = false, loading_ = false, fails_ = false, destroyed_ = false;
    double due_ = 0;
    int tip_ = 0;
};

// A loaded card of the house: shows once.
class HouseInterstitial final : public engine::InterstitialAd {
  public:
    HouseInterstitial(HouseAds& ads, int tip) : ads_(&ads), tip_(tip) {}
    bool CanShowAd() const override { return !used_ && !destroyed_ && !ads_->card_.open; }
    void Show() override {
        if (!CanShowAd())
            return;
        used_ = true;
        ads_->OpenCard(tip_);
    }
    void Destroy() override { destroyed_ = true; }

  private:
    HouseAds* ads_;
    int tip_;
    bool used_ = false, destroyed_ = false;
};

HouseAds::HouseAds(bool enabled) : HouseAds(enabled, Timing{}) {}

HouseAds::HouseAds(bool enabled, Timing timing) : enabled_(enabled), timing_(timing) {
    banners_.reserve(4);
    loads_.reserve(4);
}

HouseAds::~HouseAds() = default;

const std::vector<std::string_view>& HouseAds::Tips() {
    static const std::vector<std::string_view> tips = {
        "Clear rows and columns at once",       "Several lines at once score far more",
        "Keep room for the long pieces",        "A dimmed piece fits nowhere",
        "Fill the edges, keep the middle open", "Plan a place for all three pieces",
        "Higher scores bring harder shapes",
    };
    return tips;
}

float HouseAds::DpScale(engine::Vec2 screen) {
    return std::max(0.5f, std::min(screen.x / 360.0f, screen.y / 640.0f));
}

HouseAds::Box HouseAds::BannerBox(engine::Vec2 screen, engine::AdSize size) {
    const float dp = DpScale(screen);
    const float w = std::min(screen.x, size.width * dp), h = size.height * dp;
    return {(screen.x - w) * 0.5f, screen.y - h, w, h};
}

void HouseAds::Initialize(InitCallback done) {
    if (enabled_)
        initDone_ = std::move(done);
}

std::unique_ptr<engine::BannerView> HouseAds::CreateBanner(const std::string& /*unitId*/,
                                                           engine::AdSize size,
                                                           engine::AdPosition /*position*/) {
    return std::make_unique<HouseBanner>(*this, size);
}

void HouseAds::LoadInterstitial(const std::string& /*unitId*/, const engine::AdRequest& /*request*/,
                                InterstitialCallback done) {
    if (!enabled_ || !done)
        return;
    loads_.push_back({now_ + timing_.interstitialLoad, failLoads_, std::move(done)});
}

void HouseAds::Register(HouseBanner& banner) {
    banners_.push_back(&banner);
}

void HouseAds::Unregister(HouseBanner& banner) {
    std::erase(banners_, &banner);
}

void HouseAds::OpenCard(int tip) {
    card_ = {true, now_, tip};
    ++interstitialsShown_;
}

void HouseAds::Update(double realtime, engine::Vec2 screen, engine::Input& input) {
    if (!enabled_)
        return;
    now_ = realtime;
    screen_ = screen;
    if (initDone_)
        std::exchange(initDone_, {})();
    FinishLoads();
    for (HouseBanner* b : banners_)
        b->Advance(now_);
    if (card_.open && now_ + kEpsilon >= card_.openedAt + timing_.cardSeconds)
        card_.open = false;
    TakeInput(input);
}

void HouseAds::FinishLoads() {
    // Callbacks may ask for the next advert: take the finished loads out first.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (now_ + kEpsilon >= it->due) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& load : due) {
        if (load.fails)
            load.done(nullptr, engine::AdError{"no house advert to show"});
        else
            load.done(std::make_unique<HouseInterstitial>(*this, NextTip()), std::nullopt);
    }
}

void HouseAds::TakeInput(engine::Input& input) {
    // A press on the card or the banner belongs to the advert, up to its release.
    if (input.pressedThisFrame &&
        (card_.open || (bannerShown() && BannerBox(screen_).Contains(input.pointer))))
        capturing_ = true;
    if (!capturing_ && !card_.open)
        return;
    if (card_.open && ((capturing_ && input.releasedThisFrame) || input.backPressed))
        card_.open = false;  // a tap or the back key closes it
    if (input.releasedThisFrame)
        capturing_ = false;
    input.pressedThisFrame = false;
    input.releasedThisFrame = false;
    input.pointerHeld = false;
    input.backTaken = input.backTaken || input.backPressed;
    input.backPressed = false;
}

const HouseBanner* HouseAds::VisibleBanner() const {
    for (const HouseBanner* b : banners_)
        if (b->Drawn())
            return b;
    return nullptr;
}

bool HouseAds::bannerShown() const {
    return enabled_ && VisibleBanner() != nullptr;
}

std::string_view HouseAds::bannerTip() const {
    const HouseBanner* b = enabled_ ? VisibleBanner() : nullptr;
    return b ? Tips()[static_cast<std::size_t>(b->tip()) % Tips().size()] : std::string_view{};
}

std::string_view HouseAds::cardTip() const {
    return card_.open ? Tips()[static_cast<std::size_t>(card_.tip) % Tips().size()]
                      : std::string_view{};
}

void HouseAds::Draw(engine::DrawList& list, engine::Vec2 screen) const {
    if (!enabled_)
        return;
    for (const HouseBanner* b : banners_)
        if (b->Drawn())
            DrawBanner(list, screen, *b);
    if (card_.open)
        DrawCard(list, screen);
}

void HouseAds::DrawBanner(engine::DrawList& list, engine::Vec2 screen, const HouseBanner& b) const {
    const float dp = DpScale(screen);
    const Box box = BannerBox(screen, b.size());
    FillBox(list, box, kStrip);
    FillBox(list, {box.x, box.y, box.w, std::max(1.0f, dp)}, kHairline);
    Line(list, BannerLine(b.tip()), {box.x + box.w * 0.5f, box.y + box.h * 0.5f}, 14 * dp,
         box.w - 24 * dp, kStripText);
}

void HouseAds::DrawCard(engine::DrawList& list, engine::Vec2 screen) const {
    const float dp = DpScale(screen);
    FillBox(list, {0, 0, screen.x, screen.y}, kShade);
    const float w = std::min(screen.x - 32 * dp, 320 * dp), h = 220 * dp;
    const Box card{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
    FillBox(list, card, kCard);
    const float cx = card.x + w * 0.5f;
    Line(list, "Tip", {cx, card.y + 50 * dp}, 30 * dp, w, kGold);
    Line(list, cardTip(), {cx, card.y + 112 * dp}, 19 * dp, w - 32 * dp, engine::Color::White());
    Line(list, "Tap to continue", {cx, card.y + 172 * dp}, 13 * dp, w, kMuted);
    // How long until it closes by itself.
    const double left = std::clamp(1.0 - (now_ - card_.openedAt) / timing_.cardSeconds, 0.0, 1.0);
    FillBox(list, {card.x, card.y + h - 4 * dp, w * static_cast<float>(left), 4 * dp}, kGold);
}

}  // namespace platform
