#include "core/Engine.h"

#include <algorithm>
#include <functional>

namespace owl {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config)
    : app_(trace_, config.device),
      random_(config.seed),
      console_(trace_),
      scenes_(std::move(config.scenes)),
      templates_(*this),
      refreshRate_(config.refreshRate > 0 ? config.refreshRate : 60) {
    current_ = this;
}

Engine::~Engine() {
    // Scene objects go before the templates and the routine scheduler they refer to.
    toLoad_.clear();
    toStart_.clear();
    components_.clear();
    typed_.clear();
    frameComponents_.clear();
    lateComponents_.clear();
    for (auto& root : roots_) markDestroying(*root);
    roots_.clear();
    // Then the services, newest first: physics goes before the store it may have read.
    stagedServices_.clear();
    services_.clear();
    while (!ownedServices_.empty()) ownedServices_.pop_back();
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------- services

std::size_t Engine::nextServiceId() noexcept {
    static std::size_t next = 0;
    return next++;
}

void Engine::addService(std::size_t id, std::unique_ptr<EngineService> service, FrameStage stage) {
    if (services_.size() <= id) services_.resize(id + 1, nullptr);
    if (services_[id]) {
        // Registering a type again replaces it (a test swapping in its own).
        std::erase_if(stagedServices_,
                      [&](const StagedService& s) { return s.service == services_[id]; });
        std::erase_if(ownedServices_,
                      [&](const auto& owned) { return owned.get() == services_[id]; });
    }
    services_[id] = service.get();
    if (stage != FrameStage::None) stagedServices_.push_back({service.get(), stage});
    ownedServices_.push_back(std::move(service));
}

void Engine::stepServices(FrameStage stage, double realSeconds) {
    for (const StagedService& staged : stagedServices_)
        if (staged.stage == stage) staged.service->step(time_, realSeconds);
}

std::size_t Engine::newInstanceKind() noexcept {
    static std::size_t next = 0;
    return next++;
}

void Engine::setInstanceOf(std::size_t kind, void* value) {
    if (instances_.size() <= kind) instances_.resize(kind + 1, nullptr);
    instances_[kind] = value;
}

// ---------------------------------------------------------------- scenes

bool Engine::startScene(int buildIndex) {
    if (!scenes_.has(buildIndex)) return false;
    current_ = this;
    doLoadScene(buildIndex);
    return true;
}

void Engine::loadScene(int buildIndex) {
    pendingScene_ = buildIndex;
}

void Engine::doLoadScene(int buildIndex) {
    pendingScene_ = -1;
    std::vector<SceneObject*> doomed;
    for (const auto& root : roots_)
        if (!root->kept_) doomed.push_back(root.get());
    destroyNow(doomed, false);

    activeScene_ = buildIndex;
    time_.markSceneLoaded();
    stamp();
    trace_.line("scene").num("index", buildIndex);
    ++deferLoads_;
    scenes_.build(buildIndex, *this);
    --deferLoads_;
    loadPending();
    // Copies of kept singletons remove themselves while loading; they go before the first frame.
    flushDestroys();
}

// ---------------------------------------------------------------- frames

double Engine::headlessFrameDelta() const noexcept {
    const int target = app_.targetFrameRate();
    const int fps = target > 0 ? std::min(target, refreshRate_) : refreshRate_;
    return 1.0 / fps;
}

void Engine::frame() {
    frame(headlessFrameDelta());
}

void Engine::frame(double realSeconds) {
    current_ = this;
    time_.beginFrame(realSeconds);
    stamp();
    console_.flushFromOtherThreads();
    runStarts();
    stepServices(FrameStage::AfterStarts, realSeconds);
    stepServices(FrameStage::FixedPhysics, realSeconds);
    // Components added during the pass wait for the next frame; an object destroyed during the
    // frame still takes its steps until the frame ends.
    for (std::size_t i = 0, n = frameComponents_.size(); i < n; ++i) {
        Component* c = frameComponents_[i];
        if (c->started_ && c->object_->activeInHierarchy()) c->onFrame();
    }
    routines_.resumeDue(time_);
    for (std::size_t i = 0, n = lateComponents_.size(); i < n; ++i) {
        Component* c = lateComponents_[i];
        if (c->started_ && c->object_->activeInHierarchy()) c->onLateFrame();
    }
    endOfFrame();
}

void Engine::stamp() {
    trace_.setStamp({time_.frameCount(), time_.gameTime(), time_.realTime(), time_.sceneTime()});
}

void Engine::runStarts() {
    std::vector<Component*> waiting;
    // Starting one component may create or activate others; they start in the same pass.
    while (!toStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(toStart_);
        for (Component* c : batch) {
            if (c->started_ || c->object_->destroying_) continue;
            if (!c->object_->activeInHierarchy()) {
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            c->onStart();
        }
    }
    toStart_ = std::move(waiting);
}

void Engine::endOfFrame() {
    flushDestroys();
    if (pendingScene_ >= 0 && scenes_.has(pendingScene_)) doLoadScene(pendingScene_);
    pendingScene_ = -1;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::createObject(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name), false));
    owned->registered_ = true;
    roots_.push_back(std::move(owned));
    return *roots_.back();
}

std::unique_ptr<SceneObject> Engine::cloneTree(const SceneObject& source, SceneObject* parent,
                                               CloneMap& map) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(this, source.name_, false));
    copy->tag_ = source.tag_;
    copy->active_ = source.active_;
    copy->parent_ = parent;
    copy->localPosition_ = source.localPosition_;
    copy->localRotation_ = source.localRotation_;
    copy->localScale_ = source.localScale_;
    map.add(source, *copy);
    for (const auto& component : source.components_) {
        auto cloned = component->clone();
        cloned->object_ = copy.get();
        map.add(*component, *cloned);
        copy->components_.push_back(std::move(cloned));
    }
    for (const auto& child : source.children_)
        copy->children_.push_back(cloneTree(*child, copy.get(), map));
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vec3& position,
                                 const Quat& rotation) {
    CloneMap map;
    std::unique_ptr<SceneObject> copy;
    {
        // References copied with the tree that point inside it now point at the copy.
        RefBase::CopyRecorder copiedRefs;
        copy = cloneTree(original, nullptr, map);
        copiedRefs.repoint(map);
    }
    copy->localPosition_ = position;
    copy->localRotation_ = rotation;
    SceneObject& placed = *copy;
    roots_.push_back(std::move(copy));
    placed.refreshActiveInTree();
    trace_.line("create").str("object", placed.path()).str("template", original.name());
    ++deferLoads_;
    registerTree(placed);
    --deferLoads_;
    loadPending();
    return placed;
}

void Engine::registerTree(SceneObject& object) {
    object.registered_ = true;
    for (const auto& c : object.components_) registerComponent(*c);
    for (const auto& child : object.children_) registerTree(*child);
}

void Engine::registerComponent(Component& component) {
    ++activityVersion_;
    ++componentsVersion_;
    components_.push_back(&component);
    const unsigned hooks = component.hooks();
    if (hooks & Component::kFrameHook) frameComponents_.push_back(&component);
    if (hooks & Component::kLateFrameHook) lateComponents_.push_back(&component);
    if (component.object_->activeInHierarchy()) {
        toLoad_.push_back(&component);
        if (deferLoads_ == 0) loadPending();
    }
}

const std::vector<Component*>& Engine::componentsOf(std::type_index type,
                                                    bool (*isOfType)(const Component*)) const {
    TypedComponents& list = typed_[type];
    if (list.version != componentsVersion_) {
        list.components.clear();
        for (Component* c : components_)
            if (c && isOfType(c)) list.components.push_back(c);
        list.version = componentsVersion_;
    }
    return list.components;
}

void Engine::activated(SceneObject& object) {
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.active_) return;
        for (const auto& c : o.components_)
            if (!c->loaded_) toLoad_.push_back(c.get());
        for (const auto& child : o.children_) collect(*child);
    };
    collect(object);
    if (deferLoads_ == 0) loadPending();
}

void Engine::loadPending() {
    for (std::size_t i = 0; i < toLoad_.size(); ++i) {
        Component* c = toLoad_[i];
        if (c->loaded_ || c->object_->destroying_) continue;
        c->loaded_ = true;
        toStart_.push_back(c);
        c->onLoad();
    }
    toLoad_.clear();
}

void Engine::markDestroying(SceneObject& object) {
    object.destroying_ = true;
    ++object.engine_->activityVersion_;
    for (const auto& child : object.children_) markDestroying(*child);
}

void Engine::destroy(SceneObject& object) {
    if (object.destroying_ || object.template_) return;
    markDestroying(object);
    toDestroy_.push_back(&object);
}

void Engine::flushDestroys() {
    while (!toDestroy_.empty()) {
        std::vector<SceneObject*> queued;
        queued.swap(toDestroy_);
        // Only the topmost of the queued objects are freed; their children go with them.
        std::vector<SceneObject*> tops;
        for (SceneObject* object : queued)
            if (!object->parent_ || !object->parent_->destroying_) tops.push_back(object);
        destroyNow(tops, true);
    }
}

void Engine::destroyNow(const std::vector<SceneObject*>& tops, bool traced) {
    if (tops.empty()) return;
    for (SceneObject* top : tops) markDestroying(*top);
    std::function<void(SceneObject&)> farewell = [&](SceneObject& o) {
        for (const auto& c : o.components_)
            if (c->loaded_) c->onDestroyed();
        for (const auto& service : ownedServices_) service->objectDestroyed(o);
        for (const auto& child : o.children_) farewell(*child);
    };
    for (SceneObject* top : tops) {
        if (traced) trace_.line("destroy").str("object", top->path());
        farewell(*top);
    }
    auto doomed = [](const Component* c) { return c->object_->destroying_; };
    std::erase_if(components_, doomed);
    ++componentsVersion_;
    std::erase_if(frameComponents_, doomed);
    std::erase_if(lateComponents_, doomed);
    std::erase_if(toStart_, doomed);
    std::erase_if(toLoad_, doomed);
    for (SceneObject* top : tops) {
        auto& siblings = top->parent_ ? top->parent_->children_ : roots_;
        std::erase_if(siblings, [top](const auto& owned) { return owned.get() == top; });
    }
}

void Engine::keepAcrossLoads(SceneObject& object) {
    object.root().kept_ = true;
}

namespace {
template <class Match>
SceneObject* findFirst(const std::vector<std::unique_ptr<SceneObject>>& objects, Match&& match) {
    for (const auto& object : objects) {
        if (!object->activeSelf()) continue;
        if (match(*object)) return object.get();
        if (SceneObject* found = findFirst(object->children(), match)) return found;
    }
    return nullptr;
}
}  // namespace

SceneObject* Engine::find(std::string_view name) const {
    return findFirst(roots_, [name](const SceneObject& o) { return o.name() == name; });
}

SceneObject* Engine::findByTag(std::string_view tag) const {
    return findFirst(roots_, [tag](const SceneObject& o) { return o.tag() == tag; });
}

SceneObject* Engine::findPath(std::string_view path) const {
    const auto* level = &roots_;
    SceneObject* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = nullptr;
        for (const auto& object : *level)
            if (object->name() == name) {
                found = object.get();
                break;
            }
        if (!found) return nullptr;
        level = &found->children();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
}

void Engine::startRoutine(const Component& owner, TimedRoutine routine) {
    routines_.start(&owner, std::move(routine), time_);
}

}  // namespace owl
