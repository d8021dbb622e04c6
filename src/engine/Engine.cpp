#include "engine/Engine.h"

#include <stdexcept>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Overlay.h"
#include "engine/RenderContext.h"
#include "engine/UiGroup.h"

namespace engine {

Engine::Engine(Platform& platform, KeyValueStore& store, ImageCodec& codec, EngineConfig config)
    : random(config.seed), platform_(platform), store_(store), config_(std::move(config)) {
    assets_ =
        std::make_unique<Assets>(config_.assetRoot, codec, platform_.textures(), platform_.audio());
    time.unscaledDeltaTime = 1.0f / static_cast<float>(time.targetFrameRate);
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    drawList_.vertices.reserve(16384);
    drawList_.indices.reserve(24576);
    drawList_.commands.reserve(4096);
    drawList_.text.reserve(8192);
}

Engine::~Engine() {
    // The scenes go before the assets and devices their components refer to.
    pending_.reset();
    scene_.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = [builder = std::move(builder)](Scene& scene) -> SceneStep {
        builder(scene);
        return {};
    };
}

void Engine::RegisterStagedScene(const std::string& name, StagedSceneBuilder builder) {
    builders_[name] = std::move(builder);
}

const Engine::StagedSceneBuilder& Engine::BuilderOf(const std::string& name) const {
    auto it = builders_.find(name);
    if (it == builders_.end())
        throw std::runtime_error("unknown scene: " + name);
    return it->second;
}

std::unique_ptr<Scene> Engine::Build(const std::string& name) {
    const StagedSceneBuilder& builder = BuilderOf(name);
    auto scene = std::make_unique<Scene>(*this, name);
    SceneStep step = builder(*scene);
    while (step && step()) {
    }
    return scene;
}

void Engine::ShowClock(Scene& scene, bool betweenFrames) const {
    scene.tasks().SetClock(time.frameCount, time.time, time.realtime, betweenFrames);
}

Scene& Engine::LoadScene(const std::string& name) {
    scene_.reset();
    scene_ = Build(name);
    // Woken between frames: a wait begun now counts from the coming frame.
    ShowClock(*scene_, true);
    scene_->AwakeAll();
    return *scene_;
}

SceneLoad& Engine::LoadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_unique<SceneLoad>();
    pendingLoad_->name = name;
    pending_.reset();
    pendingStep_ = nullptr;
    return *pendingLoad_;
}

void Engine::ActivatePendingScene() {
    if (!pendingLoad_)
        return;
    // The sprites decode on workers while the current scene runs on, from the frame after the
    // one that asked: that one (the very first, at a start) is shown without waiting for them.
    assets_->StartDecoding();
    if (!pending_) {
        // The background part of the load: built once its pixels are decoded (or when it may
        // come in, waiting for them then), awoken on activation.
        if (!pendingLoad_->allowSceneActivation && !assets_->DecodingDone())
            return;
        const StagedSceneBuilder& builder = BuilderOf(pendingLoad_->name);
        pending_ = std::make_unique<Scene>(*this, pendingLoad_->name);
        pendingStep_ = builder(*pending_);
        if (!pendingStep_)
            pendingLoad_->isDone = true;
    }
    if (!pendingLoad_->isDone) {
        // One step a frame; all that is left at once when the scene may come in now.
        bool more = pendingStep_();
        while (more && pendingLoad_->allowSceneActivation)
            more = pendingStep_();
        if (more)
            return;
        pendingStep_ = nullptr;
        pendingLoad_->isDone = true;
    }
    if (!pendingLoad_->allowSceneActivation)
        return;
    scene_.reset();
    scene_ = std::move(pending_);
    pendingLoad_.reset();
    // Woken inside this frame: a wait begun in Awake or OnEnable ends in a later one.
    ShowClock(*scene_, false);
    scene_->AwakeAll();
    // What the scene's build and awakening did not ask for is let go.
    assets_->DropDecoded();
}

void Engine::ReadInput(const PlatformEvents& ev) {
    input.pointer = HoldInReach(ev.pointer, platform_.ScreenSize());
    input.pointerHeld = ev.pointerHeld;
    input.pressedThisFrame = ev.pointerPressed;
    input.releasedThisFrame = ev.pointerReleased;
    input.backPressed = ev.backKey;
    input.backTaken = false;
    input.typed = ev.typed;
}

void Engine::RunFrame() {
    PlatformEvents ev;
    platform_.PollEvents(ev);
    ReadInput(ev);
    // The overlay takes its share of the finger before the scene sees it.
    if (services_.overlay)
        services_.overlay->Update(time.realtime, platform_.ScreenSize(), input);
    ActivatePendingScene();
    if (scene_) {
        Scene& s = *scene_;
        ShowClock(s, false);
        if (ev.toBackground)
            s.BroadcastAppPause(true);
        if (ev.toForeground)
            s.BroadcastAppPause(false);
        s.RunStarts();
        s.DispatchPointer();
        s.RunUpdates();
        s.tasks().ResumeFrameTasks();
    }
    Draw();
    if (scene_)
        scene_->tasks().ResumeEndOfFrame();
    // The frame is shown before the store writes; an app sent away waits for its save.
    store_.AfterFrame();
    if (ev.toBackground)
        store_.WaitDurable();
    AdvanceClock();
    if (ev.quit)
        quitRequested_ = true;
}

namespace {

void RenderTree(const Node& n, RenderContext& ctx) {
    if (!n.activeSelf())
        return;
    const float saved = ctx.uiAlpha;
    if (const auto* g = n.GetComponent<UiGroup>())
        ctx.uiAlpha *= g->alpha;
    if (ctx.uiAlpha > 0) {
        for (const auto& c : n.components())
            c->Render(ctx);
        for (const auto& ch : n.children())
            RenderTree(*ch, ctx);
    }
    ctx.uiAlpha = saved;
}

}  // namespace

void Engine::Draw() {
    drawList_.Clear();
    drawList_.grayScale = renderGlobals.SpriteGrayScale();
    RenderContext ctx{drawList_, nullptr, nullptr, {}, 1.0f};
    ctx.screen = platform_.ScreenSize();
    if (scene_) {
        ctx.camera = scene_->mainCamera;
        ctx.canvas = scene_->canvas;
        if (ctx.camera)
            drawList_.clearColor = ctx.camera->background;
        RenderTree(scene_->root(), ctx);
    }
    if (services_.overlay)
        services_.overlay->Draw(drawList_, ctx.screen);
    drawList_.SortByLayer();
    platform_.renderer().Present(drawList_);
}

void Engine::AdvanceClock() {
    const double dt = platform_.EndFrame(time.targetFrameRate) * config_.clockScale;
    time.unscaledDeltaTime = static_cast<float>(dt);
    time.deltaTime = static_cast<float>(dt * time.timeScale);
    time.time += dt * time.timeScale;
    time.realtime += dt;
    ++time.frameCount;
    // Tasks started between frames (set-up code, tests) see the coming frame's clock.
    if (scene_)
        ShowClock(*scene_, true);
}

}  // namespace engine
