/*
 * Keeps a tree in which each parent owns its children and components, and works out world poses by
 * combining local ones from the root down. Pose changes raise a counter on the changed object
 * alone, and readers sum the counters up the parents, so nothing is pushed down to children.
 * Active state works the other way: it is cached on each object and refreshed through the subtree
 * when a flag changes. Objects that are not registered get no trace lines, and their components
 * are not registered with the engine.
 */
#include "core/SceneObject.h"

#include "core/Engine.h"
#include "core/Trace.h"

namespace owl {

SceneObject::SceneObject(Engine* engine, std::string name, bool isTemplate)
    : engine_(engine), name_(std::move(name)), template_(isTemplate) {}

SceneObject::~SceneObject() {
    // Components first: their routines may still look at the children.
    components_.clear();
    children_.clear();
}

std::string SceneObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void SceneObject::refreshActiveInTree() noexcept {
    // Reads the parent's cached flag, so a parent has to be refreshed before its children, as the
    // recursion does.
    activeInTree_ = active_ && (!parent_ || parent_->activeInTree_);
    for (const auto& child : children_) child->refreshActiveInTree();
}

std::uint64_t SceneObject::worldPoseVersion() const noexcept {
    std::uint64_t sum = 0;
    // Counts of 2, 0 and 5 from here to the root give 7; one more move of the root gives 8.
    for (const SceneObject* p = this; p; p = p->parent_) sum += p->poseVersion_;
    return sum;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Taken before the flag changes, so the engine hears only of a real switch to active, not of a
    // flag set under an inactive parent.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    refreshActiveInTree();
    ++engine_->activityVersion_;
    if (!registered_) return;
    engine_->trace().line("active").str("object", path()).boolean("value", active);
    if (!wasActive && activeInHierarchy()) engine_->activated(*this);
}

SceneObject& SceneObject::root() noexcept {
    SceneObject* p = this;
    while (p->parent_) p = p->parent_;
    return *p;
}

SceneObject* SceneObject::child(std::size_t index) const noexcept {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::childNamed(std::string_view name) const noexcept {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject& SceneObject::addChild(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(engine_, std::move(name), template_));
    owned->parent_ = this;
    // Lets attach register components added to the child later. The cached flag can be copied too,
    // since a new child's own flag is true.
    owned->registered_ = registered_;
    owned->activeInTree_ = activeInTree_;
    children_.push_back(std::move(owned));
    return *children_.back();
}

void SceneObject::worldPose(Vec3& position, Quat& rotation) const noexcept {
    // From the root down in one pass, each step the same sums as asking each ancestor in turn.
    constexpr int kChain = 16;
    const SceneObject* chain[kChain];
    int depth = 0;
    const SceneObject* top = this;
    // Holds 16 objects, nearest first. In a chain of 21, top ends as the 17th and the recursive
    // call covers the last four.
    for (; top->parent_ && depth < kChain; top = top->parent_) chain[depth++] = top;
    if (top->parent_) {
        top->parent_->worldPose(position, rotation);
        position = position + rotation * top->localPosition_;
        rotation = rotation * top->localRotation_;
    } else {
        position = top->localPosition_;
        rotation = top->localRotation_;
    }
    while (depth > 0) {
        const SceneObject* o = chain[--depth];
        // Position goes first: the offset is in the parent's frame, so it needs the rotation
        // before this object's own is multiplied in.
        position = position + rotation * o->localPosition_;
        rotation = rotation * o->localRotation_;
    }
}

Vec3 SceneObject::position() const noexcept {
    if (!parent_) return localPosition_;
    Vec3 p;
    Quat q;
    parent_->worldPose(p, q);
    return p + q * localPosition_;
}

Quat SceneObject::rotation() const noexcept {
    if (!parent_) return localRotation_;
    const SceneObject* o = this;
    const SceneObject* chain[16];
    int depth = 0;
    for (; o->parent_ && depth < 16; o = o->parent_) chain[depth++] = o;
    Quat q = o->parent_ ? o->parent_->rotation() * o->localRotation_ : o->localRotation_;
    while (depth > 0) q = q * chain[--depth]->localRotation_;
    return q;
}

void SceneObject::setWorldPose(const Vec3& position, const Quat& rotation) noexcept {
    ++poseVersion_;
    if (!parent_) {
        localPosition_ = position;
        localRotation_ = rotation;
        return;
    }
    Vec3 parentPosition;
    Quat parentRotation;
    parent_->worldPose(parentPosition, parentRotation);
    const Quat inverse = glm::inverse(parentRotation);
    // With the parent at (10, 0, 0) turned 90 degrees about y, world (15, 0, 0) becomes local (0,
    // 0, 5).
    localPosition_ = inverse * (position - parentPosition);
    localRotation_ = inverse * rotation;
}

void SceneObject::rotateLocalEuler(float x, float y, float z) noexcept {
    // Multiplying on the right turns the object about its own axes, not the parent's.
    localRotation_ = localRotation_ * eulerDegrees(x, y, z);
    ++poseVersion_;
}

void SceneObject::lookAt(const Vec3& point) noexcept {
    const Vec3 here = position();
    setWorldPose(here, lookRotation(point - here));
}

void SceneObject::place(const Vec3& position, const Quat& rotation) {
    setWorldPose(position, rotation);
    if (registered_)
        engine_->trace()
            .line("move")
            .str("object", path())
            .vec("position", position)
            .vec("rotation", toEulerDegrees(rotation));
    // Comes after the pose is set, so components read the new one; children are told because they
    // moved along.
    notifyPlaced();
}

void SceneObject::notifyPlaced() {
    for (const auto& c : components_) c->onPlaced();
    for (const auto& child : children_) child->notifyPlaced();
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    // Set before registration, so the engine receives a component that already knows its object.
    component->object_ = this;
    components_.push_back(std::move(component));
    if (registered_) engine_->registerComponent(*components_.back());
}

}  // namespace owl
