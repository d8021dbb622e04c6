/*
 * Shows score pop-ups from two pools that hold idle objects. A request becomes a task that waits,
 * takes a label, writes the number and, for a big clear, takes a praise image too. From there two
 * separate tasks own the label and the image, and each hands its object back to the pool when its
 * time is up. Several pop-ups can therefore overlap.
 */
#include "game/fx/ScoreCtr.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "game/fx/ShowNumber.h"

namespace tessel {

namespace {

// Room for several pop-ups at once, so that a growing pool rarely reallocates in play.
constexpr std::size_t kPoolCapacity = 8;
constexpr float kImageAbove = 0.7f;  // world units above the number
constexpr double kImageShown = 2.0;  // seconds

}  // namespace

// Both labels are taken before either goes back; returning the first at once would make the second
// call hand out the same one.
void ScoreCtr::Preload() {
    listText.clear();
    listImage.clear();
    listText.reserve(kPoolCapacity);
    listImage.reserve(kPoolCapacity);
    const ScoreData first = GetText();
    const ScoreData second = GetText();
    SetText(first);
    SetText(second);
    SetImage(GetImage(3));
}

void ScoreCtr::ShowText(engine::Vec2 pos, int score, int line) {
    StartTask(DelayShowScore(pos, score, line));
}

ScoreCtr::ScoreData ScoreCtr::GetText() {
    if (!listText.empty()) {
        ScoreData data = listText.back();
        data.scoreObj->SetActive(true);
        // The last fade left this label at endColor, so it has to be reset before reuse.
        data.scoreTxt->color = startColor;
        listText.pop_back();
        return data;
    }
    // An empty pool grows by one. The template's first child must carry the label.
    engine::Node& made = scene().Instantiate(scoreTemplate);
    return {&made, made.Child(0)->GetComponent<engine::TextLabel>()};
}

void ScoreCtr::SetText(ScoreData text) {
    text.scoreObj->SetActive(false);
    listText.push_back(text);
}

engine::SpriteRenderer* ScoreCtr::GetImage(int line) {
    engine::SpriteRenderer* image = nullptr;
    if (!listImage.empty()) {
        image = listImage.back();
        image->color = startColor;
        listImage.pop_back();
    } else {
        image = scene().Instantiate(imageTemplate).GetComponent<engine::SpriteRenderer>();
    }
    // Chosen on every call because a pooled image still has its previous sprite: 3 lines give
    // good, 4 exellent, 5 or more perfect.
    image->sprite = line == 4 ? exellent : line >= 5 ? perfect : good;
    image->node().SetActive(true);
    return image;
}

void ScoreCtr::SetImage(engine::SpriteRenderer* image) {
    image->node().SetActive(false);
    listImage.push_back(image);
}

engine::Task ScoreCtr::DelayShowScore(engine::Vec2 pos, int score, int line) {
    // The label is taken after the wait, so a pending pop-up holds nothing from the pool.
    co_await engine::Wait(delay);
    const ScoreData data = GetText();
    data.scoreObj->SetWorldPosition({pos.x, pos.y, 0});
    ShowNumber(*data.scoreTxt, score);
    if (line >= 3) {
        engine::SpriteRenderer* image = GetImage(line);
        image->node().SetWorldPosition({pos.x, pos.y + kImageAbove, 0});
        StartTask(WaitDisable(image));
    }
    StartTask(FadeOut(data));
}

// A duration of zero skips the loop, and with it the division, and returns the label at once.
engine::Task ScoreCtr::FadeOut(ScoreData textData) {
    float t = 0;
    while (t < duration) {
        t += engine().time.deltaTime;
        // The last step can pass the end of the curve, and a curve may overshoot, so its result is
        // clamped before blending.
        const float v = engine::Clamp01(ac.Evaluate(t / duration));
        textData.scoreTxt->color = startColor + (endColor - startColor) * v;
        co_await engine::NextFrame();
    }
    SetText(textData);
}

engine::Task ScoreCtr::WaitDisable(engine::SpriteRenderer* image) {
    if (reducedMotion) {
        float t = 0;
        while (t < quickFade) {
            t += engine().time.deltaTime;
            image->color = startColor + (endColor - startColor) * engine::Clamp01(t / quickFade);
            co_await engine::NextFrame();
        }
        image->color = startColor;
        SetImage(image);
        co_return;
    }
    co_await engine::Wait(kImageShown);
    SetImage(image);
}

}  // namespace tessel
