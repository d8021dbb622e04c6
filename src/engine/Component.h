#pragma once

#include "engine/Task.h"

namespace engine {

class Node;
class Scene;
class Engine;
struct RenderContext;

// Behaviour attached to a node. Every hook is empty by default.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnAppPause(bool /*paused*/) {}
    // World objects under the finger (nodes with a PointerArea).
    virtual void OnPointerDown() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    // A UI tap on this node's TapArea.
    virtual void OnTap() {}
    // Renderers add their draw commands here.
    virtual void Render(RenderContext& /*ctx*/) const {}

    Node& node() const { return *node_; }
    bool HasNode() const { return node_ != nullptr; }
    Scene& scene() const;
    Engine& engine() const;

    // Runs the task's first step at once; on a node hidden in the hierarchy the task is
    // dropped unrun and the handle is empty.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsRunning(TaskHandle handle) const;

    bool started() const { return started_; }

  private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool started_ = false;
    bool awoken_ = false;
};

}  // namespace engine
