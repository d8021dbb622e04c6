#include <functional>
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TapArea.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "game/scenes/ReportedButton.h"
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Float;
using scenes::Json;
using scenes::ReadColor;
using scenes::ReadCurve;
using scenes::ReadVec2;

namespace {

struct ButtonLook {
    const engine::Sprite* face = nullptr;
    const engine::Sprite* icon = nullptr;
    Vec2 pos;
    Vec2 size;
    float iconShare = 0.5f;  // the icon's side as a share of the button's height
};

// Every button of the screen is made here, so their feel can change in one place.
engine::Node& MakeButton(UiBuilder& ui, engine::Node& parent, const char* name,
                         const ButtonLook& look, std::function<void()> onTap) {
    auto& button = ui.Image(parent, name, {0.5f, 0.5f}, look.pos, look.size, look.face);
    ui.Image(button, "Icon", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * look.size.y * look.iconShare,
             look.icon);
    button.AddComponent<engine::TapArea>().onTap = std::move(onTap);
    auto& tag = button.AddComponent<ReportedButton>();
    tag.panel = "gameover";
    tag.name = name;
    return button;
}

engine::UiImage& IconOf(engine::Node& button) {
    return *button.children().front()->GetComponent<engine::UiImage>();
}

// The panes are drawn at twice their shown size and popped to half scale.
engine::Node& Pane(UiBuilder& ui, engine::Node& parent, const char* name, Vec2 pos, Vec2 size,
                   const engine::Sprite* sprite) {
    return ui.Image(parent, name, {0.5f, 0.5f}, pos, size, sprite);
}

}  // namespace

// The game-over panel: title, trophy, the final score and the best, the try-again pill and a
// row of round buttons. Everything sits on the panel that slides in from above.
void BuildGameOverScreen(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& g = parts.section;
    auto sprite = [&](const char* key, const char* fallback) {
        return parts.assets.GetSprite(g.value(key, std::string(fallback)));
    };
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    const engine::Color bestColor =
        ReadColor(parts.ui.value("bestColor", Json()), {1, 0.86f, 0.42f, 1});

    auto& lost = ui.Stretch(parts.root, "GameOver");
    lost.AddComponent<ReportedPanel>().name = "gameover";
    auto& script = lost.AddComponent<LostScript>();
    script.group = &lost.AddComponent<engine::UiGroup>();
    script.storeLink = parts.links.value("store", std::string());
    script.subject = parts.ui.value("shareSubject", script.subject);
    script.posNormal = ReadVec2(g.value("posNormal", Json()), script.posNormal);
    script.posUp = ReadVec2(g.value("posUp", Json()), script.posUp);
    script.duration = Float(g, "duration", script.duration);
    script.acMoveIn = ReadCurve(g.value("acMoveIn", Json()), script.acMoveIn);
    script.acMoveOut = ReadCurve(g.value("acMoveOut", Json()), script.acMoveOut);
    script.acFadeOut = ReadCurve(g.value("acFadeOut", Json()), script.acFadeOut);

    auto& panel =
        ui.Image(lost, "Panel", {0.5f, 0.5f}, script.posNormal,
                 ReadVec2(g.value("panelSize", Json()), {600, 750}), sprite("panel", "panel"));
    script.gamoverPanelRec = panel.GetComponent<engine::UiRect>();

    ui.Text(panel, "Title", {0.5f, 0.5f}, ReadVec2(g.value("titlePos", Json()), {0, 318}),
            {560, 80}, Float(g, "titleFont", 54), text, engine::TextAlign::Center)
        .SetText(g.value("title", std::string("Game over")));

    // A burst behind the trophy that the screen keeps hidden.
    const Vec2 cupPos = ReadVec2(g.value("cupPos", Json()), {0, 196});
    const float cupSize = Float(g, "cupSize", 150);
    script.newObj = &ui.Image(panel, "Burst", {0.5f, 0.5f}, cupPos, Vec2(1, 1) * cupSize * 2.2f,
                              sprite("burst", "sunburst"), {1, 1, 1, 0.35f});
    auto& cup = ui.Rect(panel, "Cup", {0.5f, 0.5f}, cupPos, Vec2(1, 1) * cupSize);
    ui.Image(cup, "Glow", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * cupSize * 1.6f,
             sprite("cupGlow", "trophy_glow"));
    ui.Image(cup, "Trophy", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * cupSize, sprite("cup", "trophy"))
        .GetComponent<engine::UiImage>()
        ->preserveAspect = true;
    script.cup = &cup;

    auto& scorePane =
        Pane(ui, panel, "ScorePane", ReadVec2(g.value("scorePanePos", Json()), {0, 30}), {768, 384},
             sprite("scorePane", "pane_score"));
    ui.Text(scorePane, "Label", {0.5f, 0.5f}, {0, 112}, {700, 90}, Float(g, "labelFont", 60),
            {1, 1, 1, 0.7f}, engine::TextAlign::Center)
        .SetText(g.value("scoreLabel", std::string("Score")));
    script.scoreText = &ui.Text(scorePane, "Score", {0.5f, 0.5f}, {0, -34}, {720, 220},
                                Float(g, "scoreFont", 176), text, engine::TextAlign::Center);
    script.scorePane = &scorePane;

    auto& bestPane =
        Pane(ui, panel, "BestPane", ReadVec2(g.value("bestPanePos", Json()), {0, -188}), {640, 224},
             sprite("bestPane", "pane_best"));
    ui.Image(bestPane, "Crown", {0.5f, 0.5f}, {-210, 0}, {104, 104},
             parts.assets.GetSprite("crown"))
        .GetComponent<engine::UiImage>()
        ->preserveAspect = true;
    script.bestText = &ui.Text(bestPane, "Best", {0.5f, 0.5f}, {40, 0}, {440, 160},
                               Float(g, "bestFont", 110), bestColor, engine::TextAlign::Center);
    script.bestPanel = &bestPane;

    // The new-best ribbon across the foot of the score pane.
    auto& ribbon = ui.Image(
        panel, "NewBest", {0.5f, 0.5f}, ReadVec2(g.value("newBestPos", Json()), {0, -68}),
        ReadVec2(g.value("newBestSize", Json()), {320, 112}), sprite("newBest", "new_best"));
    ui.Text(ribbon, "Text", {0.5f, 0.5f}, {0, 6}, {220, 50}, Float(g, "newBestFont", 28), text,
            engine::TextAlign::Center)
        .SetText(g.value("newBestText", std::string("New best!")));
    ui.Image(ribbon, "Star", {0, 1}, {40, -12}, {56, 56}, sprite("newBestStar", "new_best_star"));
    script.overBestObj = &ribbon;

    MainCanvas& canvas = parts.canvas;
    ButtonLook play{sprite("playFace", "pill_green"), sprite("playIcon", "icon_replay"),
                    ReadVec2(g.value("playPos", Json()), {0, -304}),
                    ReadVec2(g.value("playSize", Json()), {320, 96}), 0.7f};
    script.playButton =
        &MakeButton(ui, panel, "playButton", play, [&script] { script.TryAgainButton(); });

    const float rowY = Float(g, "rowY", -470);
    const float gap = Float(g, "rowSpacing", 132);
    const Vec2 round = Vec2(1, 1) * Float(g, "roundSize", 108);
    auto rowAt = [&](float slot) { return Vec2(gap * slot, rowY); };
    script.moreButton = &MakeButton(ui, panel, "moreButton",
                                    {sprite("moreFace", "button_round_violet"),
                                     sprite("moreIcon", "icon_more"), rowAt(-1.5f), round},
                                    [&canvas] { canvas.pauseScript->MoreClick(); });
    script.rateButton = &MakeButton(ui, panel, "rateButton",
                                    {sprite("rateFace", "button_round_amber"),
                                     sprite("rateIcon", "icon_rate"), rowAt(-0.5f), round},
                                    [&canvas] { canvas.pauseScript->RateClick(); });
    script.soundButton = &MakeButton(ui, panel, "soundButton",
                                     {sprite("soundFace", "button_round_blue"),
                                      sprite("soundOn", "icon_sound_on1"), rowAt(0.5f), round},
                                     [&canvas] { canvas.pauseScript->SoundClick(); });
    script.soundIcon = &IconOf(*script.soundButton);
    script.shareButton = &MakeButton(ui, panel, "shareButton",
                                     {sprite("shareFace", "button_round_teal"),
                                      sprite("shareIcon", "icon_share"), rowAt(1.5f), round},
                                     [&script] { script.ShareGame(); });

    canvas.lostScript = &script;
    script.Reset();
}

}  // namespace tessel
