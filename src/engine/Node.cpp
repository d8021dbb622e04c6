/*
 * Keeps the scene's tree of nodes: name search, transforms, active state, component ownership and
 * reparenting. A parent owns its children through unique_ptr, while parent_ is a plain pointer
 * back up, which the world-space and active queries follow to the root. World values are worked
 * out anew on each call, so changing a local field needs no further update. New components are
 * also registered with the scene, which drives their later hooks.
 */
#include "engine/Node.h"

#include <cmath>
#include <numbers>

#include "engine/Scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
Node::~Node() = default;

// This node's own name is not tested. A child is checked before its subtree, and a subtree before
// the next sibling.
Node* Node::Find(std::string_view name) const {
    for (const auto& ch : children_) {
        if (ch->name_ == name)
            return ch.get();
        if (Node* n = ch->Find(name))
            return n;
    }
    return nullptr;
}

// Scales, turns about z, narrows for the y turn, then moves, and hands the result to the parent.
// With scale 2, a z turn of 90 and position (5, 0), local (1, 0) becomes (2, 0), (0, 2), then (5,
// 2).
Vec3 Node::TransformPoint(Vec3 local) const {
    const Vec3 s = localScale;
    Vec2 p = RotateDegrees({local.x * s.x, local.y * s.y}, localEuler.z);
    p.x *= CosDegrees(localEuler.y);  // a turn about y narrows it on screen
    Vec3 inParent{p.x + localPosition.x, p.y + localPosition.y, local.z * s.z + localPosition.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Node::WorldPosition() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Node::SetWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    // Invert the parent's transform: translation, rotation, scale, outermost first.
    const Vec3 origin = parent_->WorldPosition();
    const Vec3 scale = parent_->LossyScale();
    Vec2 d = RotateDegrees({p.x - origin.x, p.y - origin.y}, -parent_->WorldRotationZ());
    // An axis the parents scale to 0 cannot be divided out, so its local coordinate becomes 0.
    localPosition = {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0,
                     scale.z != 0 ? (p.z - origin.z) / scale.z : 0};
}

Vec3 Node::LossyScale() const {
    Vec3 s = localScale;
    for (Node* n = parent_; n; n = n->parent_)
        s = {s.x * n->localScale.x, s.y * n->localScale.y, s.z * n->localScale.z};
    return s;
}

float Node::WorldRotationZ() const {
    float r = localEuler.z;
    for (Node* n = parent_; n; n = n->parent_)
        r += n->localEuler.z;
    return r;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_)
            return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active)
        return;
    // Flipping the flag under an inactive ancestor changes nothing in effect, so the state is
    // compared before and after and hooks run just on a real change.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive)
        OnHierarchyActiveChanged(nowActive);
}

void Node::OnHierarchyActiveChanged(bool nowActive) {
    for (const auto& c : components_) {
        if (nowActive) {
            // A component not yet awoken gets its OnEnable from Scene::AwakeComponent instead.
            if (c->awoken_)
                c->OnEnable();
        } else {
            scene_->tasks().StopAllOf(*c);  // a hidden node ends every task below it
        }
    }
    // A child switched off by its own flag was inactive before and stays so; its subtree is
    // skipped.
    for (const auto& ch : children_)
        if (ch->active_)
            ch->OnHierarchyActiveChanged(nowActive);
}

void Node::Attach(std::unique_ptr<Component> c) {
    // Set before Register, so the scene never holds a component without a node.
    c->node_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->Register(ref);
}

void Node::SetParent(Node* newParent) {
    if (newParent == parent_ || newParent == this)
        return;
    auto& from = parent_ ? parent_->children_ : scene_->root_->children_;
    Node* target = newParent ? newParent : scene_->root_.get();
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out before the erase; erasing the slot while it still owned this
            // node would destroy it.
            std::unique_ptr<Node> self = std::move(*it);
            from.erase(it);
            target->children_.push_back(std::move(self));
            parent_ = newParent ? newParent : scene_->root_.get();
            return;
        }
    }
}

}  // namespace engine
