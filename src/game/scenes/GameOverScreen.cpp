#include <functional>
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/ModeMenu.h"
#include "game/flow/PauseScript.h"
#include "game/fx/CupShaker.h"
#include "game/scenes/EnableEvent.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Section;

namespace {

struct ButtonLook {
    const engine::Sprite* face = nullptr;
    const engine::Sprite* icon = nullptr;
    Vec2 pos;
    Vec2 size;
    float iconShare = 0;  // the icon's side as a share of the button's height
};

// Every button of the screen is made here, so their feel can change in one place.
engine::Node& MakeButton(UiBuilder& ui, engine::Node& parent, const char* name,
                         const ButtonLook& look, std::function<void()> onTap,
                         const Section* breath = nullptr) {
    // Three scales that must not fight: the screen pops the button, the finger zooms its
    // "Tap" child (reset to full size whenever shown), and a breathing face has its own.
    auto& button = ui.Rect(parent, name, {0.5f, 0.5f}, look.pos, look.size);
    auto& tap = ui.Stretch(button, "Tap");
    engine::Node* face = &tap;
    if (breath) {
        face = &ui.Stretch(tap, "Face");
        AddSpread(*face, *breath);
    }
    face->AddComponent<engine::UiImage>().sprite = look.face;
    ui.Image(*face, "Icon", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * look.size.y * look.iconShare,
             look.icon);
    MakeCanvasButton(tap, "gameover", name, std::move(onTap));
    return button;
}

// The mark swells from its rest size when it shows.
void AddSwellOnShow(engine::Node& mark, engine::Node& swelling, const Section& j) {
    auto& cup = mark.AddComponent<CupShaker>();
    cup.rec = &swelling;
    cup.durationMove = j.Float("durationMove");
    cup.scale = j.Float("scale");
    mark.AddComponent<EnableEvent>().onEnable = [&cup] { cup.StartShake(); };
}

engine::UiImage& IconOf(engine::Node& button) {
    return *button.Find("Icon")->GetComponent<engine::UiImage>();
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
    const Section g = parts.section;
    auto sprite = [&](const char* key) { return parts.assets.GetSprite(g.String(key)); };
    const engine::Color text = parts.ui.Color("textColor");
    const engine::Color bestColor = parts.ui.Color("bestColor");

    auto& lost = AddScreen(ui, parts.root, "GameOver", "gameover");
    auto& script = lost.AddComponent<LostScript>();
    script.group = &lost.AddComponent<engine::UiGroup>();
    script.storeLink = parts.links.String("store");
    script.subject = parts.ui.String("shareSubject");
    script.posNormal = g.Vec2("posNormal");
    script.posUp = g.Vec2("posUp");
    script.duration = g.Float("duration");
    script.acMoveIn = g.Curve("acMoveIn");
    script.acMoveOut = g.Curve("acMoveOut");
    script.acFadeOut = g.Curve("acFadeOut");

    auto& panel = ui.Image(lost, "Panel", {0.5f, 0.5f}, script.posNormal, g.Vec2("panelSize"),
                           sprite("panel"));
    script.gamoverPanelRec = panel.GetComponent<engine::UiRect>();
    AddPanelSheen(panel, parts.assets, parts.ui.At("materials"), g.At("sheen"));

    auto& title = AddTitle(parts, ui, panel);
    title.SetText(g.String("title"));
    script.plainObjs.push_back(&title.node());
    // A challenge's result stands in the title's place.
    script.resultText =
        &ui.Text(panel, "Result", {0.5f, 0.5f}, g.Vec2("titlePos"), g.Vec2("titleSize"),
                 g.Float("resultFont"), text, engine::TextAlign::Center);
    script.resultObjs.push_back(&script.resultText->node());

    // A burst behind the trophy that the screen keeps hidden.
    const Vec2 cupPos = g.Vec2("cupPos");
    const float cupSize = g.Float("cupSize");
    script.newObj = &ui.Image(panel, "Burst", {0.5f, 0.5f}, cupPos,
                              Vec2(1, 1) * cupSize * g.Float("burstScale"), sprite("burst"),
                              g.Color("burstColor"));
    AddMotion(*script.newObj, g.At("burstMotion"));
    auto& cup = ui.Rect(panel, "Cup", {0.5f, 0.5f}, cupPos, Vec2(1, 1) * cupSize);
    // The glow breathes out and in behind the trophy, which wobbles now and then.
    auto& glow = ui.Image(cup, "Glow", {0.5f, 0.5f}, {0, 0},
                          Vec2(1, 1) * cupSize * g.Float("cupGlowScale"), sprite("cupGlow"));
    AddMotion(glow, g.At("glowMotion"));
    auto& trophy =
        ui.Image(cup, "Trophy", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * cupSize, sprite("cup"));
    trophy.GetComponent<engine::UiImage>()->preserveAspect = true;
    AddMotion(trophy, g.At("trophyMotion"));
    script.cup = &cup;

    auto& scorePane = Pane(ui, panel, "ScorePane", g.Vec2("scorePanePos"), g.Vec2("scorePaneSize"),
                           sprite("scorePane"));
    const Vec2 labelPos = g.Vec2("scoreLabelPos"), labelSize = g.Vec2("scoreLabelSize");
    auto& scoreLabel =
        ui.Text(scorePane, "Label", {0.5f, 0.5f}, labelPos, labelSize, g.Float("labelFont"),
                g.Color("scoreLabelColor"), engine::TextAlign::Center);
    scoreLabel.SetText(g.String("scoreLabel"));
    script.plainObjs.push_back(&scoreLabel.node());
    // In a challenge the stars its score earned stand over the score, dark ones unearned.
    auto& stars = ui.Rect(scorePane, "Stars", {0.5f, 0.5f}, labelPos, labelSize);
    const float starSize = g.Float("starSize");
    const float starGap = g.Float("starSpacing");
    for (int i = 0; i < 3; ++i) {
        auto& place = ui.Image(stars, "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                               {(i - 1) * starGap, 0}, Vec2(1, 1) * starSize, sprite("starBase"));
        script.starLit[static_cast<std::size_t>(i)] =
            &ui.Image(place, "Lit", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * starSize, sprite("star"));
    }
    script.resultObjs.push_back(&stars);
    script.scoreText =
        &ui.Text(scorePane, "Score", {0.5f, 0.5f}, g.Vec2("scorePos"), g.Vec2("scoreSize"),
                 g.Float("scoreFont"), text, engine::TextAlign::Center);
    script.scorePane = &scorePane;

    auto& bestPane = Pane(ui, panel, "BestPane", g.Vec2("bestPanePos"), g.Vec2("bestPaneSize"),
                          sprite("bestPane"));
    ui.Image(bestPane, "Crown", {0.5f, 0.5f}, g.Vec2("crownPos"), g.Vec2("crownSize"),
             sprite("crown"))
        .GetComponent<engine::UiImage>()
        ->preserveAspect = true;
    script.bestText =
        &ui.Text(bestPane, "Best", {0.5f, 0.5f}, g.Vec2("bestPos"), g.Vec2("bestSize"),
                 g.Float("bestFont"), bestColor, engine::TextAlign::Center);
    script.bestPanel = &bestPane;

    // The new-best ribbon across the foot of the score pane.
    // Rays turn behind it while it shows, and it swells a little as it comes.
    const Vec2 newBestSize = g.Vec2("newBestSize");
    auto& mark = ui.Rect(panel, "NewBest", {0.5f, 0.5f}, g.Vec2("newBestPos"), newBestSize);
    const Section rays = g.At("newBestRays");
    auto& sunburst = ui.Image(mark, "Rays", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * rays.Float("size"),
                              sprite("newBestRaysSprite"), rays.Color("color"));
    AddMotion(sunburst, rays);
    // A deeper tint keeps the white words readable on it.
    auto& ribbon = ui.Image(mark, "Ribbon", {0.5f, 0.5f}, {0, 0}, newBestSize, sprite("newBest"),
                            g.Color("newBestColor"));
    AddSwellOnShow(mark, ribbon, g.At("newBestSwell"));
    // The band is centred on the ribbon; the words sit in the middle of its stitching.
    ui.Text(ribbon, "Text", {0.5f, 0.5f}, {0, 0}, g.Vec2("newBestTextSize"), g.Float("newBestFont"),
            text, engine::TextAlign::Center)
        .SetText(g.String("newBestText"));
    ui.Image(ribbon, "Star", {0, 1}, g.Vec2("newBestStarPos"), g.Vec2("newBestStarSize"),
             sprite("newBestStar"));
    script.overBestObj = &mark;

    MainCanvas& canvas = parts.canvas;
    ButtonLook play{sprite("playFace"), sprite("playIcon"), g.Vec2("playPos"), g.Vec2("playSize"),
                    g.Float("playIconShare")};
    const Section playBreath = g.At("playBreath");
    script.playButton = &MakeButton(
        ui, panel, "playButton", play, [&script] { script.TryAgainButton(); }, &playBreath);

    const float rowY = g.Float("rowY");
    const float gap = g.Float("rowSpacing");
    const Vec2 round = Vec2(1, 1) * g.Float("roundSize");
    const float iconShare = g.Float("roundIconShare");
    // Where each round button stands in the row, in steps from its middle.
    const Section slots = g.At("rowSlots");
    auto rowAt = [&](const char* name) { return Vec2(gap * slots.Float(name), rowY); };
    script.moreButton =
        &MakeButton(ui, panel, "moreButton",
                    {sprite("moreFace"), sprite("moreIcon"), rowAt("moreButton"), round, iconShare},
                    [&canvas] { canvas.pauseScript->MoreClick(); });
    script.rateButton =
        &MakeButton(ui, panel, "rateButton",
                    {sprite("rateFace"), sprite("rateIcon"), rowAt("rateButton"), round, iconShare},
                    [&canvas] { canvas.pauseScript->RateClick(); });
    script.soundButton = &MakeButton(
        ui, panel, "soundButton",
        {sprite("soundFace"), sprite("soundOn"), rowAt("soundButton"), round, iconShare},
        [&canvas] { canvas.pauseScript->SoundClick(); });
    script.soundIcon = &IconOf(*script.soundButton);
    script.shareButton = &MakeButton(
        ui, panel, "shareButton",
        {sprite("shareFace"), sprite("shareIcon"), rowAt("shareButton"), round, iconShare},
        [&script] { script.ShareGame(); });

    // Beside them: the challenge list, the daily deal, the statistics and the normal game,
    // each with its word below it, since these lead away from the game that ended.
    const char* modeNames[] = {"levelsButton", "dailyButton", "statsButton", "normalButton"};
    void (*modeTaps[])() = {&OpenChallenges, &StartDaily, &OpenStats, &StartNormal};
    const Section modeLook = g.At("modeButtons");
    const float wordFont = modeLook.Float("wordFont");
    const float wordGap = modeLook.Float("wordGap");
    static_assert(std::size(modeNames) == std::tuple_size_v<decltype(script.modeButtons)>);
    for (int i = 0; i < 4; ++i) {
        const Section b = modeLook.At(modeNames[i]);
        // Taps while the game is still ending are ignored, as try again's are.
        auto tap = [&script, act = modeTaps[i]] {
            if (script.TakesTaps())
                act();
        };
        auto& button = MakeButton(
            ui, panel, modeNames[i],
            {parts.assets.GetSprite(b.String("face")), parts.assets.GetSprite(b.String("icon")),
             rowAt(modeNames[i]), round, iconShare},
            tap);
        script.modeButtons[static_cast<std::size_t>(i)] = &button;
        ui.Text(button, "Word", {0.5f, 0.5f}, {0, -(round.y + wordFont) / 2 - wordGap},
                {gap * 1.2f, wordFont * 1.4f}, wordFont, text, engine::TextAlign::Center)
            .SetText(b.String("word"));
    }

    // After a daily: the leaderboard's answer and, beside it, the pill to the day's board.
    const Section lead = g.At("leaderboard");
    script.leaderText =
        &ui.Text(panel, "Leaderboard", {0.5f, 0.5f}, lead.Vec2("linePos"), lead.Vec2("lineSize"),
                 lead.Float("lineFont"), text, engine::TextAlign::Center);
    const Vec2 todaySize = lead.Vec2("todaySize");
    auto& today = ui.Rect(panel, "todayButton", {0.5f, 0.5f}, lead.Vec2("todayPos"), todaySize);
    auto& todayTap = ui.Stretch(today, "Tap");
    auto& todayFace = todayTap.AddComponent<engine::UiImage>();
    todayFace.sprite = parts.assets.GetSprite(lead.String("todayFace"));
    todayFace.color = parts.ui.Color("pillTint");
    ui.Text(todayTap, "Word", {0.5f, 0.5f}, {0, 0}, {todaySize.x - 20, todaySize.y * 0.7f},
            lead.Float("todayFont"), text, engine::TextAlign::Center)
        .SetText(lead.String("todayWord"));
    MakeCanvasButton(todayTap, "gameover", "todayButton", [&script] { script.OpenToday(); });
    script.todayButton = &today;

    canvas.lostScript = &script;
    script.Reset();
}

}  // namespace tessel
