/*
 * Owns the node tree and drives the component hooks and pointer input. Components sit in one flat
 * list in registration order, and flags on them enforce the sequence Awake, Start, Update. Pointer
 * input goes to the UI first and reaches world nodes if no tap area took it. Pressed and hovered
 * nodes are remembered between calls, so releases and exits go to the node that got the press or
 * enter.
 */
#include "engine/Scene.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/PointerArea.h"
#include "engine/TapArea.h"
#include "engine/UiGroup.h"
#include "engine/UiRect.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), root_(std::make_unique<Node>(*this, "root")) {
    // Room for 1024 pointers up front spares regrowth in scenes of up to that size.
    components_.reserve(1024);
}

Scene::~Scene() {
    // Tasks refer to components: end them before the nodes go.
    for (Component* c : components_)
        tasks_.StopAllOf(*c);
    // Done in the body, so the nodes and components are destroyed while the scene's other members
    // still exist.
    root_.reset();
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    Node* p = parent ? parent : root_.get();
    p->children_.push_back(std::make_unique<Node>(*this, std::move(name)));
    Node& n = *p->children_.back();
    n.parent_ = p;
    return n;
}

Node& Scene::Instantiate(const Prefab& prefab, Node* parent) {
    Node& n = prefab(*this, parent);
    // Awakes whatever is still waiting in the scene, not just what the prefab made, before the
    // caller gets the node.
    AwakeAll();
    return n;
}

void Scene::Register(Component& c) {
    components_.push_back(&c);
}

void Scene::AwakeComponent(Component& c) {
    if (c.awoken_)
        return;
    // Set before the call, so a nested attempt to awake the same component returns at once.
    c.awoken_ = true;
    c.Awake();
    if (c.node().activeInHierarchy())
        c.OnEnable();
}

// The cursor moves on before the component is awoken, so an Instantiate called inside an Awake
// carries on with the next one and repeats none.
void Scene::AwakeAll() {
    // Awake may create more components; they are awoken in the same pass.
    while (awakeCursor_ < components_.size())
        AwakeComponent(*components_[awakeCursor_++]);
}

void Scene::RunStarts() {
    // The count is fixed first: components added by a Start wait for the next call. Indexing also
    // survives the list growing meanwhile.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = *components_[i];
        // A component on an inactive node is passed over and gets its Start in a later call, once
        // the node is active.
        if (c.awoken_ && !c.started_ && c.node().activeInHierarchy()) {
            c.started_ = true;
            c.Start();
        }
    }
}

void Scene::RunUpdates() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = *components_[i];
        // Testing started_ keeps Update from running before Start, for instance on a component
        // added since RunStarts.
        if (c.started_ && c.node().activeInHierarchy())
            c.Update();
    }
}

void Scene::BroadcastAppPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = *components_[i];
        if (c.awoken_ && c.node().activeInHierarchy())
            c.OnAppPause(paused);
    }
}

namespace {

// One inactive node, or one group that is not interactable or has alpha 0, blocks everything below
// it.
bool Interactable(const Node& n) {
    for (const Node* p = &n; p; p = p->parent()) {
        if (!p->activeSelf())
            return false;
        if (const auto* g = p->GetComponent<UiGroup>(); g && (!g->interactable || g->alpha <= 0))
            return false;
    }
    return true;
}

// The tap area drawn last (topmost) under the point.
void FindTap(Node& n, Vec2 point, Node*& hit) {
    if (!n.activeSelf())
        return;
    if (auto* tap = n.GetComponent<TapArea>()) {
        if (auto* rect = n.GetComponent<UiRect>(); rect && rect->Contains(point) && Interactable(n))
            hit = &n;
        (void)tap;
    }
    // Children come after their parent and later siblings after earlier ones, so the last match
    // overwrites hit and wins.
    for (const auto& ch : n.children())
        FindTap(*ch, point, hit);
}

void FindWorld(Node& n, Vec2 world, Node*& hit, int& bestPriority) {
    if (!n.activeSelf())
        return;
    if (auto* area = n.GetComponent<PointerArea>();
        area && area->Contains(world) && area->priority >= bestPriority) {
        // The >= above lets the later node in tree order win a tie: of two areas with priority 0,
        // the second visited is hit.
        hit = &n;
        bestPriority = area->priority;
    }
    for (const auto& ch : n.children())
        FindWorld(*ch, world, hit, bestPriority);
}

}  // namespace

Node* Scene::UiTapAt(Vec2 point) const {
    Node* hit = nullptr;
    FindTap(*root_, point, hit);
    return hit;
}

bool Scene::IsPointerOverUi(Vec2 point) const {
    return UiTapAt(point) != nullptr;
}

bool Scene::DispatchUiTap() {
    const Input& in = engine_->input;
    bool consumed = false;
    // Press is handled before release, so a quick tap with both in one frame still fires.
    if (in.pressedThisFrame) {
        Node* hit = nullptr;
        FindTap(*root_, in.pointer, hit);
        // Also stored when null, so a press outside the UI forgets an earlier one.
        tapPressed_ = hit;
        if (hit) {
            hit->GetComponent<TapArea>()->pressed = true;
            consumed = true;
        }
    }
    if (in.releasedThisFrame && tapPressed_) {
        Node* n = tapPressed_;
        // Cleared before the tap hooks run, so the press is already over when they do.
        tapPressed_ = nullptr;
        auto* tap = n->GetComponent<TapArea>();
        tap->pressed = false;
        auto* rect = n->GetComponent<UiRect>();
        // Checked again at release: a finger that slid off, or a group disabled meanwhile, cancels
        // the tap.
        if (rect && rect->Contains(in.pointer) && Interactable(*n)) {
            for (const auto& c : n->components())
                c->OnTap();
            if (tap->onTap)
                tap->onTap();
        }
        // A cancelled tap still counts as taken, so the release does not fall through to the
        // world.
        consumed = true;
    }
    return consumed;
}

void Scene::DispatchWorldPointer() {
    const Input& in = engine_->input;
    if (!mainCamera)
        return;
    const Vec2 world = mainCamera->ScreenToWorld(in.pointer);
    Node* hit = nullptr;
    int best = -1000000;
    FindWorld(*root_, world, hit, best);
    // Exit goes to the old node before Enter goes to the new one; either may be null.
    if (hit != hovered_) {
        if (hovered_)
            for (const auto& c : hovered_->components())
                c->OnPointerExit();
        hovered_ = hit;
        if (hovered_)
            for (const auto& c : hovered_->components())
                c->OnPointerEnter();
    }
    if (in.pressedThisFrame && hit)
        for (const auto& c : hit->components())
            c->OnPointerDown();
}

void Scene::DispatchPointer() {
    // When the UI takes the input, world hover is not updated in this call either.
    if (DispatchUiTap())
        return;
    DispatchWorldPointer();
}

}  // namespace engine
