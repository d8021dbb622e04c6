/*
 * Gathers the running game into one JSON object by reading live components, without changing them.
 * DescribeState first writes a skeleton of empty values, then overwrites entries as it finds the
 * objects behind them, and DescribeStateTail adds settings, mode and statistics last. The small
 * builders in the unnamed namespace each turn one object or one pass over the scene's components
 * into a JSON value. Singletons such as MainObjControl and MainCanvas count only while they belong
 * to the active scene; otherwise the skeleton goes back early. A null pointer leaves its default
 * in place or its key out, so a caller must be ready for absent keys.
 */
#include "game/scenes/StateReport.h"

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/TapArea.h"
#include "engine/UiGroup.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/board/TypePattem.h"
#include "game/flow/AutoPlay.h"
#include "game/flow/GameMode.h"
#include "game/flow/InGameScript.h"
#include "game/flow/ItemUnit.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/ModeLabel.h"
#include "game/flow/NameScript.h"
#include "game/flow/SelectLevelScript.h"
#include "game/flow/TodayScript.h"
#include "game/flow/Tutorial.h"
#include "game/fx/MainAudio.h"
#include "game/fx/Notice.h"
#include "game/scenes/ReportedButton.h"
#include "game/scenes/ReportedPanel.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"

namespace tessel {

namespace {

using nlohmann::json;

// A value outside the three enumerators drops out of the switch and reads as Null.
const char* SlotStateName(NextViewer::State s) {
    switch (s) {
        case NextViewer::State::Null:
            return "Null";
        case NextViewer::State::Show:
            return "Show";
        case NextViewer::State::Hide:
            return "Hide";
    }
    return "Null";
}

// Always x first, then y, for world and screen positions alike. Board cells elsewhere in the
// report go the other way round, row before column.
json Point(engine::Vec2 p) {
    return json::array({p.x, p.y});
}

// Cells are nested by row, so cells[r][c] matches grid.At(r, c). An empty cell is -1, and a filled
// one carries its block's ID, the same number a tray slot reports as its colour.
json Board(const Grid& grid) {
    json cells = json::array();
    for (int r = 0; r < grid.numberRow; ++r) {
        json row = json::array();
        for (int c = 0; c < grid.numberCol; ++c) {
            const CubeUnit* b = grid.At(r, c);
            row.push_back(b ? b->myData.ID : -1);
        }
        cells.push_back(std::move(row));
    }
    return {{"rows", grid.numberRow}, {"cols", grid.numberCol}, {"cells", std::move(cells)}};
}

// An empty slot still gives a full entry, with no blocks, alpha 0 and mainLocal at 0, 0. Without a
// camera the screen position is an empty array, which keeps it apart from a real point at the
// origin.
json Slot(const NextViewer& slot, const engine::Camera* cam) {
    const engine::Vec2 at = slot.node().WorldPosition().xy();
    json blocks = json::array();
    json mainLocal = json::array({0, 0});
    float alpha = 0;
    if (!slot.listBlock.empty()) {
        const CubeUnit& main = *slot.listBlock.front();
        // Offsets are row and column steps from the first block, so the first entry is always [0,
        // 0]. With the main block at row 2, column 1, a block at row 3, column 1 gives [1, 0].
        for (const CubeUnit* b : slot.listBlock)
            blocks.push_back(
                json::array({b->indexRow - main.indexRow, b->indexCol - main.indexCol}));
        // Where the main block rests, in cells from the slot centre (as the drag lays it out).
        if (slot.listBlockPos.size() == slot.listBlock.size() && slot.scale > 0)
            mainLocal = Point((slot.listBlockPos.front() - at) / slot.scale);
        if (main.render)
            alpha = main.render->color.a;
    }
    // The slot's myType keeps some value even when no piece is there, so the state decides: a Null
    // slot reports a blank type and colour -1.
    return {{"index", slot.index},
            {"state", SlotStateName(slot.state)},
            {"type", slot.state == NextViewer::State::Null ? "" : TypePattem::Name(slot.myType)},
            {"rotateTime", slot.rotateTime},
            {"alpha", alpha},
            {"world", Point(at)},
            {"screen", cam ? Point(cam->WorldToScreen(at)) : json::array()},
            {"blocks", std::move(blocks)},
            {"mainLocal", std::move(mainLocal)},
            {"color", slot.state == NextViewer::State::Null || slot.listBlock.empty()
                          ? -1
                          : slot.listBlock.front()->myData.ID}};
}

// activeSelf covers one node's own flag only, so the walk goes up to the root: one inactive
// ancestor hides everything below it.
bool Shown(const engine::Node& n) {
    for (const engine::Node* p = &n; p; p = p->parent())
        if (!p->activeSelf())
            return false;
    return true;
}

// Shown, no group above it faded out or closed to taps, and nothing over its centre that
// would take the tap instead (a screen laid over it).
bool Tappable(const engine::Node& n) {
    // Requiring the UiRect here is what allows the last line, and the caller in Screens, to
    // dereference it without another test.
    if (!Shown(n) || !n.GetComponent<engine::TapArea>() || !n.GetComponent<engine::UiRect>())
        return false;
    // The walk starts at the node itself, so a group on the button counts as well as those above
    // it.
    for (const engine::Node* p = &n; p; p = p->parent())
        if (const auto* g = p->GetComponent<engine::UiGroup>();
            g && (!g->interactable || g->alpha <= 0))
            return false;
    // Only the centre is probed: a button covered at its edge still passes, while one whose centre
    // hits any other node, even its own child, does not.
    return n.scene().UiTapAt(n.GetComponent<engine::UiRect>()->ScreenBox().center) == &n;
}

// Turns centre and size into lowest x, lowest y, width, height. A box centred at (100, 50) and
// sized 40 by 20 becomes [80, 40, 40, 20].
json ScreenRect(const engine::UiRect& rect) {
    const engine::UiRect::Box box = rect.ScreenBox();
    return json::array(
        {box.center.x - box.size.x / 2, box.center.y - box.size.y / 2, box.size.x, box.size.y});
}

// The screens that are up and the controls a finger can press on them.
void Screens(engine::Scene& scene, json& out) {
    // Both lists are created before the search, so they exist as empty arrays when nothing is up.
    out["panels"] = json::array();
    out["buttons"] = json::array();
    for (engine::Component* c : scene.components()) {
        if (const auto* panel = dynamic_cast<const ReportedPanel*>(c)) {
            if (Shown(panel->node()))
                out["panels"].push_back(panel->name);
        } else if (const auto* button = dynamic_cast<const ReportedButton*>(c)) {
            // A button that is visible but covered, faded or closed is left out altogether, so
            // absence from the list does not mean that it is hidden.
            if (Tappable(button->node()))
                out["buttons"].push_back(
                    {{"panel", button->panel},
                     {"name", button->name},
                     {"screen", ScreenRect(*button->node().GetComponent<engine::UiRect>())}});
        }
    }
}

json Mode(const GameMode& gameMode) {
    const PlayMode& m = gameMode.mode;
    return {{"kind", ToString(m.kind)},
            {"seed", m.seed},
            {"level", m.level},
            {"target", m.target},
            {"deal", gameMode.DealCount()},
            {"streak", gameMode.streak},
            {"levels", gameMode.LevelCount()},
            {"passed", gameMode.Passed()},
            {"date", m.date}};
}

// The line under the score as the player reads it.
std::string ModeLabelShown(const engine::Scene& scene) {
    // The first label found settles the answer, even if it has no text object and so gives an
    // empty string.
    for (engine::Component* c : scene.components())
        if (const auto* label = dynamic_cast<const ModeLabel*>(c))
            return label->text ? std::string(label->text->text()) : std::string();
    return {};
}

json Stats(const GameMode& gameMode) {
    json out = json::object();
    // The kinds are listed by hand; a further ModeKind appears in the report only once it is added
    // here. Each kind gets an entry, played or not.
    for (ModeKind kind : {ModeKind::Normal, ModeKind::Daily, ModeKind::Challenge}) {
        const ModeStats s = gameMode.Stats(kind);
        out[ToString(kind)] = {{"played", s.played},
                               {"average", s.Average()},
                               {"best", s.best},
                               {"mostLines", s.mostLines},
                               {"longestStreak", s.longestStreak}};
    }
    return out;
}

// Takes the report by value so that the caller can move it in, add to it here and get it back
// without a deep copy.
json DescribeStateTail(const MainObjControl& obj, json out) {
    out["settings"] = {{"glyphs", Settings::GetGlyphs()},
                       {"lift", Settings::GetLiftStep()},
                       {"reducedMotion", Settings::GetReducedMotion()}};
    // With no game mode, the keys "mode" and "stats" are absent, not empty.
    if (const GameMode* gameMode = obj.gameMode) {
        out["mode"] = Mode(*gameMode);
        // Must follow the line above, which replaces the whole "mode" object and would wipe a
        // label set earlier.
        out["mode"]["label"] = ModeLabelShown(obj.node().scene());
        out["stats"] = Stats(*gameMode);
    }
    return out;
}

// The leaderboard as the game knows it; never the player's token.
json LeaderboardState(const MainCanvas& canvas) {
    // These defaults go back unchanged when there is no leaderboard. Null for "last" means no
    // result yet, and null for "today" means that its screen is not open.
    json out = {{"server", ""}, {"pending", 0}, {"last", nullptr},
                {"name", ""},   {"typing", ""}, {"today", nullptr}};
    const Leaderboard* board = Leaderboard::Main();
    if (!board)
        return out;
    out["server"] = board->Server();
    out["pending"] = board->Pending();
    if (const auto& last = board->Last())
        out["last"] = {{"rank", last->rank}, {"of", last->of}, {"percentile", last->percentile}};
    out["name"] = board->Name();
    if (canvas.nameScript && canvas.nameScript->IsOpen())
        out["typing"] = canvas.nameScript->typed();
    if (canvas.todayScript && canvas.todayScript->IsOpen()) {
        json rows = json::array();
        // Rows with a blank rank are unused places in the table, so the list can be shorter than
        // the rows on screen.
        for (const TodayScript::Row& row : canvas.todayScript->rows)
            if (row.rank && !row.rank->text().empty())
                rows.push_back({row.rank->text(), row.name->text(), row.score->text()});
        const TodayScript::Row& own = canvas.todayScript->own;
        // The player's own row follows the same rule: a blank rank gives null in place of three
        // empty strings.
        out["today"] = {
            {"rows", std::move(rows)},
            {"own", own.rank && !own.rank->text().empty()
                        ? json::array({own.rank->text(), own.name->text(), own.score->text()})
                        : json(nullptr)},
            {"status", canvas.todayScript->statusText
                           ? std::string(canvas.todayScript->statusText->text())
                           : std::string()}};
    }
    return out;
}

// The demo player, when the scene has one: whether its loop runs and the games it finished.
json Demo(const engine::Scene& scene) {
    for (engine::Component* c : scene.components())
        if (const auto* demo = dynamic_cast<const AutoPlay*>(c))
            return {{"running", demo->IsRunning()},
                    {"games", demo->games},
                    {"tryAgain", demo->tryAgain}};
    return {{"running", false}, {"games", 0}, {"tryAgain", 0}};
}

// The sounds sounding now, loops included, by name.
json Playing(const MainAudio* audio) {
    json out = json::array();
    if (audio)
        for (const auto& [type, source] : audio->audioDict)
            if (source && source->isPlaying())
                out.push_back(ToString(type));
    return out;
}

// The level buttons as they look now: number, open or locked, stars lit.
json Levels(const engine::Scene& scene) {
    json out = json::array();
    for (engine::Component* c : scene.components())
        if (const auto* levels = dynamic_cast<const SelectLevelScript*>(c)) {
            for (const ItemUnit* unit : levels->listUnit)
                if (unit)
                    out.push_back({{"index", unit->index},
                                   {"open", unit->IsOpenShown()},
                                   {"stars", unit->StarsShown()},
                                   {"starPlaces", unit->StarPlacesShown()}});
            // Stops at the first level screen, so its buttons are not mixed with those of a second
            // one.
            break;
        }
    return out;
}

}  // namespace

json DescribeState(engine::Engine& engine) {
    const engine::Vec2 screen = engine.ScreenSize();
    // Readers find these keys even on an early return. "playing" is already final here, since the
    // audio is looked up without regard to the scene.
    json out = {{"frame", engine.time.frameCount},
                {"time", engine.time.time},
                {"scene", engine.activeScene() ? engine.activeScene()->name() : ""},
                {"state", ToString(MainState::state)},
                {"typePlay", ToString(MainState::typePlay)},
                {"screen", Point(screen)},
                {"board", {{"rows", 0}, {"cols", 0}, {"cells", json::array()}}},
                {"tray", json::array()},
                {"notice", ""},
                {"demo", {{"running", false}, {"games", 0}, {"tryAgain", 0}}},
                {"levels", json::array()},
                {"playing", Playing(MainAudio::Main())},
                {"tutorial", {{"step", 0}, {"cells", json::array()}}},
                {"leaderboard", {{"server", ""}, {"pending", 0}, {"last", nullptr}}}};
    // Stays null without an active scene or main camera; then "camera" is absent and the tray
    // slots get empty screen positions.
    const engine::Camera* cam = engine.activeScene() ? engine.activeScene()->mainCamera : nullptr;
    if (cam) {
        out["camera"] = {{"position", Point(cam->node().WorldPosition().xy())},
                         {"halfHeight", cam->halfHeight},
                         {"aspect", cam->aspect()}};
    }
    MainObjControl* obj = MainObjControl::Instant();
    MainCanvas* canvas = MainCanvas::Main();
    // The null tests must come before the scene comparison, which dereferences obj. The comparison
    // keeps out a control object living in a scene other than the active one, whose board and
    // score would not be what is on screen.
    if (!obj || !canvas || !engine.activeScene() || &obj->node().scene() != engine.activeScene())
        return out;
    if (const InGameScript* score = canvas->inGameScript) {
        // The number and the text on display are reported separately, so a difference between them
        // can be seen.
        out["score"] = score->scoreInt;
        out["scoreInt"] = score->scoreInt;
        out["scoreShown"] = score->scoreTxt ? score->scoreTxt->text() : "";
        out["best"] = score->bestInt;
        out["bestShown"] = score->bestTxt ? score->bestTxt->text() : "";
    }
    // Present whenever the canvas has this script, whether or not the game has ended, so the key
    // alone is no sign of a game over.
    if (const LostScript* lost = canvas->lostScript)
        out["gameOver"] = {{"scoreShown", lost->scoreText ? lost->scoreText->text() : ""},
                           {"bestShown", lost->bestText ? lost->bestText->text() : ""},
                           {"newBest", lost->NewBestShown()},
                           {"passed", lost->passed},
                           {"stars", lost->stars},
                           {"leaderboard", lost->LeaderLineShown()}};
    // Replaces the three-key default with the fuller object, which adds the name, the text being
    // typed and today's table.
    out["leaderboard"] = LeaderboardState(*canvas);
    if (const Notice* notice = canvas->notice)
        out["notice"] = std::string(notice->Current());
    Screens(*engine.activeScene(), out);
    out["demo"] = Demo(*engine.activeScene());
    out["levels"] = Levels(*engine.activeScene());
    if (obj->grid)
        out["board"] = Board(*obj->grid);
    if (const Tutorial* tutorial = obj->tutorial) {
        const int step = tutorial->RunningStep();
        out["tutorial"] = {{"step", step}, {"cells", Tutorial::TargetCells(step)}};
    }
    // Null slots are skipped, so a place in this array may differ from the slot number; "index"
    // identifies the slot.
    if (obj->nextViewerCtr)
        for (const NextViewer* slot : obj->nextViewerCtr->listView)
            if (slot)
                out["tray"].push_back(Slot(*slot, cam));
    if (const PlaneView* drag = obj->planeViewCrt) {
        // PlaneView adopts a stored lift step only at a pick-up. A held piece therefore reports
        // the lift in force, and a free one the lift the next pick-up will use.
        out["distanceTouch"] = drag->IsDragging() ? drag->Lift() : drag->NextLift();
        // The cell is written before the fit is judged, so it is a landing place only while
        // "accepted" is true. Letting go does not clear the cell, the flag or the selected slot;
        // read them together with "state".
        out["drag"] = {{"state", drag->state == PlaneView::State::Drag ? "Drag" : "Free"},
                       {"cell", json::array({drag->cellAcepted.R, drag->cellAcepted.C})},
                       {"accepted", drag->groundAcepted},
                       {"scaling", drag->isScaling},
                       {"selected", drag->selected}};
    }
    return DescribeStateTail(*obj, std::move(out));
}

}  // namespace tessel
