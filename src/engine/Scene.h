#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Task.h"

namespace engine {

class Engine;
class Camera;
class Canvas;
class Scene;

// A template node tree: builds a fresh copy under `parent` (null: the scene root).
using Prefab = std::function<Node&(Scene& scene, Node* parent)>;

// A tree of nodes with the components' frame hooks and their tasks.
class Scene {
  public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    Node& root() const { return *root_; }

    Node& CreateNode(std::string name, Node* parent = nullptr);
    // Builds a copy of the prefab and awakes its components.
    Node& Instantiate(const Prefab& prefab, Node* parent = nullptr);
    // Awakes every component not yet awoken, in creation order (after a builder made them all).
    void AwakeAll();

    TaskScheduler& tasks() { return tasks_; }

    Camera* mainCamera = nullptr;
    Canvas* canvas = nullptr;

    // Frame phases, called by the engine in this order.
    void RunStarts();
    void DispatchPointer();
    void RunUpdates();
    void BroadcastAppPause(bool paused);

    // Whether a tappable UI control is under the point (screen pixels).
    bool IsPointerOverUi(Vec2 point) const;
    // The topmost tappable UI node under the point, or none.
    Node* UiTapAt(Vec2 point) const;

    // Components in creation order (never shrinks: components live as long as the scene).
    const std::vector<Component*>& components() const { return components_; }

  private:
    friend class Node;
    void Register(Component& c);
    void AwakeComponent(Component& c);
    void DispatchWorldPointer();
    bool DispatchUiTap();

    Engine* engine_;
    std::string name_;
    std::vector<Component*> components_;
    std::size_t awakeCursor_ = 0;
    TaskScheduler tasks_;
    std::unique_ptr<Node> root_;
    Node* hovered_ = nullptr;
    Node* tapPressed_ = nullptr;
};

}  // namespace engine
