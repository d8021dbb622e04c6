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
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/SceneWidgets.h"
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
                         const ButtonLook& look, std::function<void()> onTap,
                         const Json& breath = Json()) {
    // Three scales that must not fight: the screen pops the button, the finger zooms its
    // "Tap" child (reset to full size whenever shown), and a breathing face has its own.
    auto& button = ui.Rect(parent, name, {0.5f, 0.5f}, look.pos, look.size);
    auto& tap = ui.Stretch(button, "Tap");
    engine::Node* face = &tap;
    if (breath.is_object()) {
        face = &ui.Stretch(tap, "Face");
        AddMotion(*face, {{"spread", breath}});
    }
    face->AddComponent<engine::UiImage>().sprite = look.face;
    ui.Image(*face, "Icon", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * look.size.y * look.iconShare,
             look.icon);
    MakeCanvasButton(tap, "gameover", name, std::move(onTap));
    return button;
}

// The mark swells from its rest size when it shows.
void AddSwellOnShow(engine::Node& mark, engine::Node& swelling, const Json& j) {
    auto& cup = mark.AddComponent<CupShaker>();
    cup.rec = &swelling;
    cup.durationMove = Float(j, "durationMove", 0.25f);
    cup.scale = Float(j, "scale", 1.12f);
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
    AddPanelSheen(panel, parts.assets, parts.ui.value("materials", Json::object()),
                  g.value("sheen", Json::object()));

    const Vec2 titlePos = ReadVec2(g.value("titlePos", Json()), {0, 318});
    auto& title = ui.Text(panel, "Title", {0.5f, 0.5f}, titlePos, {560, 80},
                          Float(g, "titleFont", 54), text, engine::TextAlign::Center);
    title.SetText(g.value("title", std::string("Game over")));
    script.plainObjs.push_back(&title.node());
    // A challenge's result stands in the title's place.
    script.resultText = &ui.Text(panel, "Result", {0.5f, 0.5f}, titlePos, {560, 80},
                                 Float(g, "resultFont", 48), text, engine::TextAlign::Center);
    script.resultObjs.push_back(&script.resultText->node());

    // A burst behind the trophy that the screen keeps hidden.
    const Vec2 cupPos = ReadVec2(g.value("cupPos", Json()), {0, 196});
    const float cupSize = Float(g, "cupSize", 150);
    script.newObj = &ui.Image(panel, "Burst", {0.5f, 0.5f}, cupPos, Vec2(1, 1) * cupSize * 2.2f,
                              sprite("burst", "sunburst"), {1, 1, 1, 0.35f});
    AddMotion(*script.newObj, g.value("burstMotion", Json::object()));
    auto& cup = ui.Rect(panel, "Cup", {0.5f, 0.5f}, cupPos, Vec2(1, 1) * cupSize);
    // The glow breathes out and in behind the trophy, which wobbles now and then.
    auto& glow = ui.Image(cup, "Glow", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * cupSize * 1.6f,
                          sprite("cupGlow", "trophy_glow"));
    AddMotion(glow, g.value("glowMotion", Json::object()));
    auto& trophy = ui.Image(cup, "Trophy", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * cupSize,
                            sprite("cup", "trophy"));
    trophy.GetComponent<engine::UiImage>()->preserveAspect = true;
    AddMotion(trophy, g.value("trophyMotion", Json::object()));
    script.cup = &cup;

    auto& scorePane =
        Pane(ui, panel, "ScorePane", ReadVec2(g.value("scorePanePos", Json()), {0, 30}), {768, 384},
             sprite("scorePane", "pane_score"));
    auto& scoreLabel =
        ui.Text(scorePane, "Label", {0.5f, 0.5f}, {0, 112}, {700, 90}, Float(g, "labelFont", 60),
                {1, 1, 1, 0.7f}, engine::TextAlign::Center);
    scoreLabel.SetText(g.value("scoreLabel", std::string("Score")));
    script.plainObjs.push_back(&scoreLabel.node());
    // In a challenge the stars its score earned stand over the score, dark ones unearned.
    auto& stars = ui.Rect(scorePane, "Stars", {0.5f, 0.5f}, {0, 112}, {700, 90});
    const float starSize = Float(g, "starSize", 84);
    const float starGap = Float(g, "starSpacing", 104);
    for (int i = 0; i < 3; ++i) {
        auto& place =
            ui.Image(stars, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, {(i - 1) * starGap, 0},
                     Vec2(1, 1) * starSize, sprite("starBase", "star_off"));
        script.starLit[static_cast<std::size_t>(i)] = &ui.Image(
            place, "Lit", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * starSize, sprite("star", "star_on"));
    }
    script.resultObjs.push_back(&stars);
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
    // Rays turn behind it while it shows, and it swells a little as it comes.
    const Vec2 newBestSize = ReadVec2(g.value("newBestSize", Json()), {320, 112});
    auto& mark = ui.Rect(panel, "NewBest", {0.5f, 0.5f},
                         ReadVec2(g.value("newBestPos", Json()), {0, -68}), newBestSize);
    const Json& rays = g.value("newBestRays", Json::object());
    auto& sunburst = ui.Image(mark, "Rays", {0.5f, 0.5f}, {0, 0},
                              Vec2(1, 1) * Float(rays, "size", newBestSize.x * 1.3f),
                              sprite("newBestRaysSprite", "sunburst"),
                              ReadColor(rays.value("color", Json()), {1, 0.85f, 0.45f, 0.45f}));
    AddMotion(sunburst, rays);
    // A deeper tint keeps the white words readable on it.
    auto& ribbon =
        ui.Image(mark, "Ribbon", {0.5f, 0.5f}, {0, 0}, newBestSize, sprite("newBest", "new_best"),
                 ReadColor(g.value("newBestColor", Json()), {1, 1, 1, 1}));
    AddSwellOnShow(mark, ribbon, g.value("newBestSwell", Json::object()));
    // The band is centred on the ribbon; the words sit in the middle of its stitching.
    ui.Text(ribbon, "Text", {0.5f, 0.5f}, {0, 0}, {220, 50}, Float(g, "newBestFont", 28), text,
            engine::TextAlign::Center)
        .SetText(g.value("newBestText", std::string("New best!")));
    ui.Image(ribbon, "Star", {0, 1}, {40, -12}, {56, 56}, sprite("newBestStar", "new_best_star"));
    script.overBestObj = &mark;

    MainCanvas& canvas = parts.canvas;
    ButtonLook play{sprite("playFace", "pill_green"), sprite("playIcon", "icon_replay"),
                    ReadVec2(g.value("playPos", Json()), {0, -304}),
                    ReadVec2(g.value("playSize", Json()), {320, 96}), 0.7f};
    script.playButton = &MakeButton(
        ui, panel, "playButton", play, [&script] { script.TryAgainButton(); },
        g.value("playBreath", Json()));

    const float rowY = Float(g, "rowY", -470);
    const float gap = Float(g, "rowSpacing", 132);
    const Vec2 round = Vec2(1, 1) * Float(g, "roundSize", 108);
    // Where each round button stands in the row, in steps from its middle.
    const Json& slots = g.value("rowSlots", Json::object());
    auto rowAt = [&](float slot, const char* name = nullptr) {
        return Vec2(gap * (name ? slots.value(name, slot) : slot), rowY);
    };
    script.moreButton =
        &MakeButton(ui, panel, "moreButton",
                    {sprite("moreFace", "button_round_violet"), sprite("moreIcon", "icon_more"),
                     rowAt(-1.5f, "moreButton"), round},
                    [&canvas] { canvas.pauseScript->MoreClick(); });
    script.rateButton =
        &MakeButton(ui, panel, "rateButton",
                    {sprite("rateFace", "button_round_amber"), sprite("rateIcon", "icon_rate"),
                     rowAt(-0.5f, "rateButton"), round},
                    [&canvas] { canvas.pauseScript->RateClick(); });
    script.soundButton =
        &MakeButton(ui, panel, "soundButton",
                    {sprite("soundFace", "button_round_blue"), sprite("soundOn", "icon_sound_on1"),
                     rowAt(0.5f, "soundButton"), round},
                    [&canvas] { canvas.pauseScript->SoundClick(); });
    script.soundIcon = &IconOf(*script.soundButton);
    script.shareButton =
        &MakeButton(ui, panel, "shareButton",
                    {sprite("shareFace", "button_round_teal"), sprite("shareIcon", "icon_share"),
                     rowAt(1.5f, "shareButton"), round},
                    [&script] { script.ShareGame(); });

    // Beside them: the challenge list, the daily deal, the statistics and the normal game,
    // each with its word below it, since these lead away from the game that ended.
    const float modeSlots[] = {2.5f, 3.5f, 4.5f, 5.5f};
    const char* modeNames[] = {"levelsButton", "dailyButton", "statsButton", "normalButton"};
    const char* modeFaces[] = {"button_round_violet", "button_round_amber", "button_round_teal",
                               "button_round_blue"};
    const char* modeIcons[] = {"icon_challenges", "icon_daily", "icon_stats", "icon_play"};
    const char* modeWords[] = {"Challenges", "Daily", "Stats", "Normal"};
    void (*modeTaps[])() = {&OpenChallenges, &StartDaily, &OpenStats, &StartNormal};
    const Json& modeLook = g.value("modeButtons", Json::object());
    const float wordFont = Float(modeLook, "wordFont", 16);
    const float wordGap = Float(modeLook, "wordGap", 6);
    static_assert(std::size(modeNames) == std::tuple_size_v<decltype(script.modeButtons)>);
    for (int i = 0; i < 4; ++i) {
        const Json& b = modeLook.value(modeNames[i], Json::object());
        // Taps while the game is still ending are ignored, as try again's are.
        auto tap = [&script, act = modeTaps[i]] {
            if (script.TakesTaps())
                act();
        };
        auto& button =
            MakeButton(ui, panel, modeNames[i],
                       {parts.assets.GetSprite(b.value("face", std::string(modeFaces[i]))),
                        parts.assets.GetSprite(b.value("icon", std::string(modeIcons[i]))),
                        rowAt(modeSlots[i], modeNames[i]), round},
                       tap);
        script.modeButtons[static_cast<std::size_t>(i)] = &button;
        ui.Text(button, "Word", {0.5f, 0.5f}, {0, -(round.y + wordFont) / 2 - wordGap},
                {gap * 1.2f, wordFont * 1.4f}, wordFont, text, engine::TextAlign::Center)
            .SetText(b.value("word", std::string(modeWords[i])));
    }

    // After a daily: the leaderboard's answer and, beside it, the pill to the day's board.
    const Json& lead = g.value("leaderboard", Json::object());
    script.leaderText = &ui.Text(panel, "Leaderboard", {0.5f, 0.5f},
                                 ReadVec2(lead.value("linePos", Json()), {-80, -580}),
                                 ReadVec2(lead.value("lineSize", Json()), {440, 56}),
                                 Float(lead, "lineFont", 28), text, engine::TextAlign::Center);
    const Vec2 todaySize = ReadVec2(lead.value("todaySize", Json()), {150, 64});
    auto& today = ui.Rect(panel, "todayButton", {0.5f, 0.5f},
                          ReadVec2(lead.value("todayPos", Json()), {222, -580}), todaySize);
    auto& todayTap = ui.Stretch(today, "Tap");
    todayTap.AddComponent<engine::UiImage>().sprite =
        parts.assets.GetSprite(lead.value("todayFace", std::string("pill_teal")));
    todayTap.GetComponent<engine::UiImage>()->color =
        ReadColor(parts.ui.value("pillTint", Json()), {1, 1, 1, 1});
    ui.Text(todayTap, "Word", {0.5f, 0.5f}, {0, 0}, {todaySize.x - 20, todaySize.y * 0.7f},
            Float(lead, "todayFont", 28), text, engine::TextAlign::Center)
        .SetText(lead.value("todayWord", std::string("Today")));
    MakeCanvasButton(todayTap, "gameover", "todayButton", [&script] { script.OpenToday(); });
    script.todayButton = &today;

    canvas.lostScript = &script;
    script.Reset();
}

}  // namespace tessel
