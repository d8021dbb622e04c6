#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace engine {
class Node;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace tessel {

// The points won by a clear float up where the clear happened; three lines or more also
// show a praise image above them. Both kinds come from pools.
class ScoreCtr : public engine::Component {
  public:
    struct ScoreData {
        engine::Node* scoreObj = nullptr;
        engine::TextLabel* scoreTxt = nullptr;  // on the first child of scoreObj
    };

    engine::Prefab scoreTemplate;
    engine::Prefab imageTemplate;
    std::vector<ScoreData> listText;
    std::vector<engine::SpriteRenderer*> listImage;
    engine::Curve ac = engine::Curve::Linear();
    float delay = 0.2f;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor{1, 1, 1, 0};
    float duration = 1;
    // With reduced motion a praise fades out quickly instead of standing for its full time.
    bool reducedMotion = false;
    float quickFade = 0.25f;
    const engine::Sprite* good = nullptr;
    const engine::Sprite* exellent = nullptr;
    const engine::Sprite* perfect = nullptr;

    void Preload();
    void ShowText(engine::Vec2 pos, int score, int line);
    ScoreData GetText();
    void SetText(ScoreData text);
    engine::SpriteRenderer* GetImage(int line);
    void SetImage(engine::SpriteRenderer* image);

    engine::Task DelayShowScore(engine::Vec2 pos, int score, int line);
    engine::Task FadeOut(ScoreData textData);
    engine::Task WaitDisable(engine::SpriteRenderer* image);
};

}  // namespace tessel
