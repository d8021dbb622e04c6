#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/Renderer.h"

namespace platform {

namespace {

// Clock sums of fixed steps land a hair short of a round delay.
constexpr double kEpsilon = 1e-9;
// DejaVu Sans Bold's mean advance, in ems, for fitting a line to a width.
constexpr float kMeanAdvance = 0.64f;

// Opaque: nothing of the game shows through the strip.
const engine::Color kStrip{0.075f, 0.085f, 0.19f, 1};
const engine::Color kHairline{1, 1, 1, 0.14f};
const engine::Color kStripText{0.86f, 0.89f, 1.0f, 0.85f};
const engine::Color kShade{0.03f, 0.035f, 0.09f, 1};
// The card in the panels' two shades (a step lighter than the backdrop), lit at its top edge.
const engine::Color kCardTop{0.169f, 0.192f, 0.502f, 0.97f};
const engine::Color kCardBottom{0.145f, 0.122f, 0.400f, 0.97f};
const engine::Color kRimTop{0.42f, 0.45f, 0.78f, 1};
const engine::Color kRimBottom{0.09f, 0.07f, 0.24f, 1};
const engine::Color kCardShadow{0.0f, 0.0f, 0.02f, 0.45f};
const engine::Color kSheenTop{0.75f, 0.78f, 1, 0.13f};
const engine::Color kSheenBottom{0.75f, 0.78f, 1, 0};
const engine::Color kCloseFace{0.898f, 0.200f, 0.294f, 1};
const engine::Color kCloseLip{0.55f, 0.10f, 0.17f, 1};
const engine::Color kGold{1.0f, 0.86f, 0.42f, 1};
const engine::Color kMuted{1, 1, 1, 0.55f};

void FillBox(engine::DrawList& list, const HouseAds::Box& b, engine::Color c) {
    const engine::Vec2 corners[4] = {
        {b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
    const engine::Vec2 uv[4] = {};
    list.AddQuad(engine::kOverlayLayer, engine::kNoTexture, corners, uv, c);
}

HouseAds::Box Inset(const HouseAds::Box& b, float dx, float dy) {
    return {b.x + dx, b.y + dy, b.w - 2 * dx, b.h - 2 * dy};
}

HouseAds::Box Moved(const HouseAds::Box& b, float dx, float dy) {
    return {b.x + dx, b.y + dy, b.w, b.h};
}

// A box with rounded corners, shaded from `top` to `bottom`: a fan round its centre. A colour
// that changes evenly with height is drawn exactly by the triangles.
void FillRounded(engine::DrawList& list, const HouseAds::Box& b, float radius, engine::Color top,
                 engine::Color bottom) {
    constexpr int kArc = 8;  // steps a corner
    constexpr int kRim = 4 * (kArc + 1);
    const float r = std::clamp(radius, 0.0f, std::min(b.w, b.h) * 0.5f);
    auto shade = [&](engine::Vec2 p) {
        return engine::Lerp(top, bottom, b.h > 0 ? (p.y - b.y) / b.h : 0.0f);
    };
    std::array<engine::Vertex, kRim + 1> v{};
    const engine::Vec2 centre{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    v[0] = {centre, shade(centre), {}};
    // Corners clockwise on screen from the top-right, each a quarter turn.
    const engine::Vec2 corners[4] = {{b.x + b.w - r, b.y + r},
                                     {b.x + b.w - r, b.y + b.h - r},
                                     {b.x + r, b.y + b.h - r},
                                     {b.x + r, b.y + r}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kArc; ++i) {
            const float a =
                std::numbers::pi_v<float> * 0.5f * (c - 1 + static_cast<float>(i) / kArc);
            const engine::Vec2 p{corners[c].x + std::cos(a) * r, corners[c].y + std::sin(a) * r};
            v[1 + c * (kArc + 1) + i] = {p, shade(p), {}};
        }
    }
    std::array<std::uint32_t, 3 * kRim> idx{};
    for (int i = 0; i < kRim; ++i) {
        idx[3 * i] = 0;
        idx[3 * i + 1] = static_cast<std::uint32_t>(1 + i);
        idx[3 * i + 2] = static_cast<std::uint32_t>(1 + (i + 1) % kRim);
    }
    list.AddMesh(engine::kOverlayLayer, engine::kNoTexture, v.data(), v.size(), idx.data(),
                 idx.size());
}

// A straight stroke from `a` to `b`, `width` thick.
void Stroke(engine::DrawList& list, engine::Vec2 a, engine::Vec2 b, float width, engine::Color c) {
    const engine::Vec2 d{b.x - a.x, b.y - a.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0)
        return;
    const engine::Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    const engine::Vec2 corners[4] = {{a.x + n.x, a.y + n.y},
                                     {b.x + n.x, b.y + n.y},
                                     {b.x - n.x, b.y - n.y},
                                     {a.x - n.x, a.y - n.y}};
    const engine::Vec2 uv[4] = {};
    list.AddQuad(engine::kOverlayLayer, engine::kNoTexture, corners, uv, c);
}

// A small round jewel button with a white cross, like the game's own buttons.
void DrawCloseMark(engine::DrawList& list, const HouseAds::Box& mark, float dp) {
    FillRounded(list, Moved(mark, 0, 2 * dp), mark.w * 0.5f, kCloseLip, kCloseLip);
    FillRounded(list, mark, mark.w * 0.5f, Lerp(kCloseFace, engine::Color::White(), 0.18f),
                kCloseFace);
    const engine::Vec2 c{mark.x + mark.w * 0.5f, mark.y + mark.h * 0.5f};
    const float arm = mark.w * 0.2f, width = std::max(1.5f, 3 * dp);
    Stroke(list, {c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, width, engine::Color::White());
    Stroke(list, {c.x + arm, c.y - arm}, {c.x - arm, c.y + arm}, width, engine::Color::White());
}

// The text size at which `text` is no wider than `width`, at most `pixels`.
float FitPixels(std::string_view text, float pixels, float width) {
    if (text.empty())
        return pixels;
    return std::min(pixels, width / (kMeanAdvance * static_cast<float>(text.size())));
}

// One centred line no wider than `width`.
void Line(engine::DrawList& list, std::string_view text, engine::Vec2 centre, float pixels,
          float width, engine::Color c) {
    if (text.empty())
        return;
    list.AddText(engine::kOverlayLayer, text, centre, FitPixels(text, pixels, width), c,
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

// Every tip at one size, the one at which the longest fits, so the strip does not change its
// look from tip to tip.
float BannerPixels(float pixels, float width) {
    for (int i = 0; i < static_cast<int>(HouseAds::Tips().size()); ++i)
        pixels = FitPixels(BannerLine(i), pixels, width);
    return pixels;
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
    HouseInterstitial(HouseAds& ads, int tip) : ads_(&ads), tip_(tip) { ++ads_->cardsReady_; }
    bool CanShowAd() const override { return !used_ && !destroyed_ && !ads_->card_.open; }
    void Show() override {
        if (!CanShowAd())
            return;
        used_ = true;
        --ads_->cardsReady_;
        ads_->OpenCard(tip_);
    }
    void Destroy() override {
        if (!used_ && !destroyed_)
            --ads_->cardsReady_;
        destroyed_ = true;
    }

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
    HandAhead(screen);
}

void HouseAds::HandAhead(engine::Vec2 screen) {
    if (!ahead_ || cardsReady_ <= 0 || card_.open)
        return;
    aheadList_.Clear();
    DrawCardShapes(aheadList_, screen, 1.0);
    aheadList_.SortByLayer();
    ahead_(aheadList_);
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
    const float width = box.w - 24 * dp;
    Line(list, BannerLine(b.tip()), {box.x + box.w * 0.5f, box.y + box.h * 0.5f},
         BannerPixels(14 * dp, width), width, kStripText);
}

HouseAds::Box HouseAds::CardBox(engine::Vec2 screen) {
    const float dp = DpScale(screen);
    const float w = std::min(screen.x - 32 * dp, 320 * dp), h = 220 * dp;
    return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

HouseAds::Box HouseAds::CloseMarkBox(engine::Vec2 screen) {
    const float dp = DpScale(screen);
    const Box card = CardBox(screen);
    const float size = 28 * dp, margin = 12 * dp;
    return {card.x + card.w - margin - size, card.y + margin, size, size};
}

// The card in the look of the game's panels: a soft shadow, a rounded body lit along its top
// edge, a sheen over its upper half and a round close mark in its corner.
void HouseAds::DrawCard(engine::DrawList& list, engine::Vec2 screen) const {
    const double left = std::clamp(1.0 - (now_ - card_.openedAt) / timing_.cardSeconds, 0.0, 1.0);
    DrawCardShapes(list, screen, left);
    const float dp = DpScale(screen);
    const Box card = CardBox(screen);
    const float cx = card.x + card.w * 0.5f;
    Line(list, "Tip", {cx, card.y + 50 * dp}, 30 * dp, card.w - 96 * dp, kGold);
    Line(list, cardTip(), {cx, card.y + 112 * dp}, 19 * dp, card.w - 32 * dp,
         engine::Color::White());
    Line(list, "Tap to continue", {cx, card.y + 166 * dp}, 13 * dp, card.w, kMuted);
}

void HouseAds::DrawCardShapes(engine::DrawList& list, engine::Vec2 screen, double left) const {
    const float dp = DpScale(screen);
    FillBox(list, {0, 0, screen.x, screen.y}, kShade);
    const Box card = CardBox(screen);
    const float radius = 16 * dp;
    FillRounded(list, Inset(Moved(card, 0, 6 * dp), -4 * dp, -4 * dp), radius + 4 * dp, kCardShadow,
                kCardShadow);
    FillRounded(list, card, radius, kRimTop, kRimBottom);
    const Box body = Inset(card, 1.5f * dp, 1.5f * dp);
    FillRounded(list, body, radius - 1.5f * dp, kCardTop, kCardBottom);
    FillRounded(list, {body.x, body.y, body.w, body.h * 0.5f}, radius - 1.5f * dp, kSheenTop,
                kSheenBottom);
    DrawCloseMark(list, CloseMarkBox(screen), dp);
    // How long until it closes by itself, a bar that shrinks inside the card's foot.
    const Box track{card.x + radius, card.y + card.h - 20 * dp, card.w - 2 * radius, 4 * dp};
    FillRounded(list, track, 2 * dp, kHairline, kHairline);
    FillRounded(list, {track.x, track.y, track.w * static_cast<float>(left), track.h}, 2 * dp,
                kGold, kGold);
}

}  // namespace platform
