#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

Scene& Component::scene() const {
    return node_->scene();
}
Engine& Component::engine() const {
    return node_->scene().engine();
}

TaskHandle Component::StartTask(Task task) {
    // Hiding is what ends a node's tasks; one started while hidden would never end.
    if (!node_ || !node_->activeInHierarchy())
        return {};
    return scene().tasks().Start(*this, std::move(task));
}
void Component::StopTask(TaskHandle handle) {
    if (handle)
        scene().tasks().Stop(handle);
}
void Component::StopAllTasks() {
    scene().tasks().StopAllOf(*this);
}
bool Component::IsRunning(TaskHandle handle) const {
    return handle && node_ && scene().tasks().IsRunning(handle);
}

}  // namespace engine
