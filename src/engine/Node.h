#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Scene;

// A scene node: a transform in a tree that holds components.
class Node {
  public:
    Node(Scene& scene, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& name() const { return name_; }
    Scene& scene() const { return *scene_; }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* Child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // First descendant with that name (depth first), or null.
    Node* Find(std::string_view name) const;

    // Local transform: position, scale, Euler rotation in degrees (z turns in the 2D plane).
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localEuler;

    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec3 LossyScale() const;
    float WorldRotationZ() const;  // degrees
    // Local point of this node to world.
    Vec3 TransformPoint(Vec3 local) const;

    void SetActive(bool active);
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>())
            return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Reparent, keeping the local transform.
    void SetParent(Node* newParent);

  private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void OnHierarchyActiveChanged(bool nowActive);

    Scene* scene_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
};

}  // namespace engine
