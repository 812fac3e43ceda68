#include "core/Engine.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/Application.h"
#include "core/CloneMap.h"
#include "core/Component.h"
#include "core/DebugConsole.h"
#include "core/EngineConfig.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/RoutineScheduler.h"
#include "core/SceneObject.h"
#include "core/SceneRegistry.h"
#include "core/TemplateStore.h"
#include "core/Time.h"
#include "core/TimedRoutine.h"
#include "core/Trace.h"

namespace owl {

Engine* Engine::current_ = nullptr;

// What the frame loop keeps. Declared here so Engine.h names none of it.
struct Engine::State {
    State(Engine& engine, EngineConfig config)
        : app(trace, config.device),
          random(config.seed),
          console(trace),
          scenes(std::move(config.scenes)),
          templates(engine),
          refreshRate(config.refreshRate > 0 ? config.refreshRate : 60) {}

    Trace trace;
    Time time;
    Application app;
    Random random;
    DebugConsole console;
    SceneRegistry scenes;
    TemplateStore templates;
    RoutineScheduler routines;
    int refreshRate;

    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<Component*> components;
    std::uint64_t componentsVersion = 0;  // counts changes to components
    std::uint64_t registrations = 0;      // components that ever joined: the next's scene order
    // Kept up to date with `components`, whose new ones are added at its end: a read sorts in
    // only the components added since the last.
    struct TypedComponents {
        std::uint64_t version = ~std::uint64_t{0};
        std::size_t scanned = 0;  // how much of `components` has been sorted into this list
        std::vector<Component*> components;
    };
    std::unordered_map<std::type_index, TypedComponents> typed;
    std::vector<Component*> frameComponents;  // those with an every-frame step, in scene order
    std::vector<Component*> lateComponents;   // those with a late step
    // The started ones of each, in the same order: most components of a scene with many levels
    // sit on objects never switched on, and a frame need not look at them one by one.
    std::vector<Component*> startedFrameComponents, startedLateComponents;
    bool startedListsStale = true;  // a component started or left since they were made
    std::vector<Component*> toLoad;
    std::vector<Component*> toStart;
    std::vector<SceneObject*> toDestroy;
    int deferLoads = 0;
    int pendingScene = -1;

    struct StagedService {
        EngineService* service;
        FrameStage stage;
    };
    std::vector<std::unique_ptr<EngineService>> ownedServices;  // in registration order
    std::vector<StagedService> stagedServices;

    // A copy of `source` and its children, components included, recorded in `map`.
    static std::unique_ptr<SceneObject> cloneTree(Engine& engine, const SceneObject& source,
                                                  SceneObject* parent, CloneMap& map);
};

Engine::Engine(EngineConfig config)
    : state_(new State(*this, std::move(config))),
      trace_(&state_->trace),
      time_(&state_->time),
      app_(&state_->app),
      random_(&state_->random),
      console_(&state_->console),
      scenes_(&state_->scenes),
      templates_(&state_->templates),
      drawsPicture_(config.drawsPicture) {
    current_ = this;
}

Engine::~Engine() {
    State& s = *state_;
    // Scene objects go before the templates and the routine scheduler they refer to.
    s.toLoad.clear();
    s.toStart.clear();
    s.components.clear();
    s.typed.clear();
    s.frameComponents.clear();
    s.lateComponents.clear();
    s.startedFrameComponents.clear();
    s.startedLateComponents.clear();
    for (auto& root : s.roots) markDestroying(*root);
    s.roots.clear();
    rootList_.clear();
    // Then the services, newest first: physics goes before the store it may have read.
    s.stagedServices.clear();
    services_.clear();
    while (!s.ownedServices.empty()) s.ownedServices.pop_back();
    delete state_;
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------- services

std::size_t Engine::nextServiceId() noexcept {
    static std::size_t next = 0;
    return next++;
}

void Engine::adoptService(std::size_t id, EngineService* service, FrameStage stage) {
    std::unique_ptr<EngineService> owned(service);
    if (services_.size() <= id) services_.resize(id + 1, nullptr);
    if (services_[id]) {
        // Registering a type again replaces it (a test swapping in its own).
        std::erase_if(state_->stagedServices,
                      [&](const State::StagedService& s) { return s.service == services_[id]; });
        std::erase_if(state_->ownedServices,
                      [&](const auto& o) { return o.get() == services_[id]; });
    }
    services_[id] = service;
    if (stage != FrameStage::None) state_->stagedServices.push_back({service, stage});
    state_->ownedServices.push_back(std::move(owned));
}

void Engine::stepServices(FrameStage stage, double realSeconds) {
    for (const State::StagedService& staged : state_->stagedServices)
        if (staged.stage == stage) staged.service->step(*time_, realSeconds);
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
    if (!scenes_->has(buildIndex)) return false;
    current_ = this;
    doLoadScene(buildIndex);
    return true;
}

void Engine::loadScene(int buildIndex) {
    state_->pendingScene = buildIndex;
}

void Engine::doLoadScene(int buildIndex) {
    state_->pendingScene = -1;
    std::vector<SceneObject*> doomed;
    for (const auto& root : state_->roots)
        if (!root->kept_) doomed.push_back(root.get());
    destroyNow(doomed, false);

    activeScene_ = buildIndex;
    ++sceneLoads_;
    time_->markSceneLoaded();
    stamp();
    trace_->line("scene").num("index", buildIndex);
    ++state_->deferLoads;
    scenes_->build(buildIndex, *this);
    --state_->deferLoads;
    loadPending();
    // Copies of kept singletons remove themselves while loading; they go before the first frame.
    flushDestroys();
}

// ---------------------------------------------------------------- frames

double Engine::headlessFrameDelta() const noexcept {
    const int target = app_->targetFrameRate();
    const int fps = target > 0 ? std::min(target, state_->refreshRate) : state_->refreshRate;
    return 1.0 / fps;
}

void Engine::frame() {
    frame(headlessFrameDelta());
}

void Engine::frame(double realSeconds) {
    current_ = this;
    time_->beginFrame(realSeconds);
    stamp();
    console_->flushFromOtherThreads();
    runStarts();
    stepServices(FrameStage::AfterStarts, realSeconds);
    stepServices(FrameStage::FixedPhysics, realSeconds);
    // Components added during the pass wait for the next frame; an object destroyed during the
    // frame still takes its steps until the frame ends.
    // The lists by reference: the state never moves, so each step reloads only the list's data.
    // Only a frame's starts make a component started, so the lists made here hold for the pass.
    if (state_->startedListsStale) {
        auto started = [](const std::vector<Component*>& all, std::vector<Component*>& list) {
            list.clear();
            for (Component* c : all)
                if (c->started_) list.push_back(c);
        };
        started(state_->frameComponents, state_->startedFrameComponents);
        started(state_->lateComponents, state_->startedLateComponents);
        state_->startedListsStale = false;
    }
    const std::vector<Component*>& frameComponents = state_->startedFrameComponents;
    for (std::size_t i = 0, n = frameComponents.size(); i < n; ++i) {
        Component* c = frameComponents[i];
        if (c->object_->activeInHierarchy()) c->onFrame();
    }
    state_->routines.resumeDue(*time_);
    const std::vector<Component*>& lateComponents = state_->startedLateComponents;
    for (std::size_t i = 0, n = lateComponents.size(); i < n; ++i) {
        Component* c = lateComponents[i];
        if (c->object_->activeInHierarchy()) c->onLateFrame();
    }
    stepServices(FrameStage::AfterLate, realSeconds);
    endOfFrame();
}

void Engine::stamp() {
    trace_->setStamp(
        {time_->frameCount(), time_->gameTime(), time_->realTime(), time_->sceneTime()});
}

void Engine::runStarts() {
    std::vector<Component*> waiting;
    // Starting one component may create or activate others; they start in the same pass.
    while (!state_->toStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(state_->toStart);
        for (Component* c : batch) {
            if (c->started_ || c->object_->destroying_) continue;
            if (!c->object_->activeInHierarchy()) {
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            state_->startedListsStale = true;
            c->onStart();
        }
    }
    state_->toStart = std::move(waiting);
}

void Engine::endOfFrame() {
    flushDestroys();
    if (state_->pendingScene >= 0 && scenes_->has(state_->pendingScene))
        doLoadScene(state_->pendingScene);
    state_->pendingScene = -1;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::createObject(std::string_view name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(this, std::string(name), false));
    owned->registered_ = true;
    SceneObject& created = *owned;
    state_->roots.push_back(std::move(owned));
    rootList_.push_back(&created);
    return created;
}

void Engine::addRoot(SceneObject* root) {
    state_->roots.emplace_back(root);
    rootList_.push_back(root);
}

std::unique_ptr<SceneObject> Engine::State::cloneTree(Engine& engine, const SceneObject& source,
                                                      SceneObject* parent, CloneMap& map) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(&engine, source.name_, false));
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
        copy->children_.push_back(cloneTree(engine, *child, copy.get(), map));
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vec3& position,
                                 const Quat& rotation) {
    CloneMap map;
    std::unique_ptr<SceneObject> copy;
    {
        // References copied with the tree that point inside it now point at the copy.
        RefBase::CopyRecorder copiedRefs;
        copy = State::cloneTree(*this, original, nullptr, map);
        copiedRefs.repoint(map);
    }
    copy->localPosition_ = position;
    copy->localRotation_ = rotation;
    SceneObject& placed = *copy;
    addRoot(copy.release());
    placed.refreshActiveInTree();
    trace_->line("create").str("object", placed.path()).str("template", original.name());
    ++state_->deferLoads;
    registerTree(placed);
    --state_->deferLoads;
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
    ++state_->componentsVersion;
    component.sceneOrder_ = ++state_->registrations;
    state_->components.push_back(&component);
    const unsigned hooks = component.hooks();
    // Without a window a step that only feeds the picture would be work nobody sees.
    const bool steps = drawsPicture_ || !(hooks & Component::kPictureOnly);
    if (steps && (hooks & Component::kFrameHook)) state_->frameComponents.push_back(&component);
    if (steps && (hooks & Component::kLateFrameHook)) state_->lateComponents.push_back(&component);
    if (component.object_->activeInHierarchy()) {
        state_->toLoad.push_back(&component);
        if (state_->deferLoads == 0) loadPending();
    }
}

const std::vector<Component*>& Engine::componentsOf(const std::type_info& type,
                                                    bool (*isOfType)(const Component*)) const {
    State::TypedComponents& list = state_->typed[std::type_index(type)];
    if (list.version == state_->componentsVersion) return list.components;
    // Components come and go every few frames (a sound, a text): only the new ones need their
    // type tested, not the thousands of the city again.
    const std::vector<Component*>& all = state_->components;
    for (; list.scanned < all.size(); ++list.scanned)
        if (Component* c = all[list.scanned]; c && isOfType(c)) list.components.push_back(c);
    list.version = state_->componentsVersion;
    return list.components;
}

void Engine::activated(SceneObject& object) {
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.active_) return;
        for (const auto& c : o.components_)
            if (!c->loaded_) state_->toLoad.push_back(c.get());
        for (const auto& child : o.children_) collect(*child);
    };
    collect(object);
    if (state_->deferLoads == 0) loadPending();
}

void Engine::loadPending() {
    for (std::size_t i = 0; i < state_->toLoad.size(); ++i) {
        Component* c = state_->toLoad[i];
        if (c->loaded_ || c->object_->destroying_) continue;
        c->loaded_ = true;
        state_->toStart.push_back(c);
        c->onLoad();
    }
    state_->toLoad.clear();
}

void Engine::markDestroying(SceneObject& object) {
    object.destroying_ = true;
    ++object.engine_->activityVersion_;
    for (const auto& child : object.children_) markDestroying(*child);
}

void Engine::destroy(SceneObject& object) {
    if (object.destroying_ || object.template_) return;
    markDestroying(object);
    state_->toDestroy.push_back(&object);
}

void Engine::flushDestroys() {
    while (!state_->toDestroy.empty()) {
        std::vector<SceneObject*> queued;
        queued.swap(state_->toDestroy);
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
        for (const auto& service : state_->ownedServices) service->objectDestroyed(o);
        for (const auto& child : o.children_) farewell(*child);
    };
    for (SceneObject* top : tops) {
        if (traced) trace_->line("destroy").str("object", top->path());
        farewell(*top);
    }
    auto doomed = [](const Component* c) { return c->object_->destroying_; };
    // Each type's list loses the same components, and its place in the scene's list moves back
    // by as many as went before it.
    std::vector<std::size_t> gone;
    for (std::size_t i = 0; i < state_->components.size(); ++i)
        if (doomed(state_->components[i])) gone.push_back(i);
    for (auto& [type, list] : state_->typed) {
        list.scanned -= static_cast<std::size_t>(
            std::lower_bound(gone.begin(), gone.end(), list.scanned) - gone.begin());
        std::erase_if(list.components, doomed);
    }
    std::erase_if(state_->components, doomed);
    ++state_->componentsVersion;
    std::erase_if(state_->frameComponents, doomed);
    std::erase_if(state_->lateComponents, doomed);
    std::erase_if(state_->startedFrameComponents, doomed);
    std::erase_if(state_->startedLateComponents, doomed);
    std::erase_if(state_->toStart, doomed);
    std::erase_if(state_->toLoad, doomed);
    for (SceneObject* top : tops) {
        if (!top->parent_) std::erase(rootList_, top);
        auto& siblings = top->parent_ ? top->parent_->children_ : state_->roots;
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
    return findFirst(state_->roots, [name](const SceneObject& o) { return o.name() == name; });
}

SceneObject* Engine::findByTag(std::string_view tag) const {
    return findFirst(state_->roots, [tag](const SceneObject& o) { return o.tag() == tag; });
}

SceneObject* Engine::findPath(std::string_view path) const {
    const auto* level = &state_->roots;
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
    state_->routines.start(&owner, std::move(routine), *time_);
}

void Engine::stopRoutines(const Component& owner) {
    state_->routines.stopOwnedBy(&owner);
}

std::size_t Engine::runningRoutines() const noexcept {
    return state_->routines.runningCount();
}

const std::vector<Component*>& Engine::components() const noexcept {
    return state_->components;
}

}  // namespace owl
