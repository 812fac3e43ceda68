#pragma once
// The engine: the current scene and the objects kept across scene loads, the frame loop in its
// fixed order, and the services the game registers with it.
//
// Frame order: input (polled by the platform before the frame) -> lines other threads logged ->
// starts of components not started yet -> services of the AfterStarts stage (the ad networks)
// -> services of the FixedPhysics stage (fixed physics steps and their queued callbacks) ->
// every-frame steps in scene order -> timed routines whose wait is over -> late steps ->
// services of the AfterLate stage (the camera the frame is seen through) -> end-of-frame
// destroys and scene load -> render and audio (by the platform).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/EngineService.h"
#include "core/MathTypes.h"

namespace owl {

class Application;
class Component;
class DebugConsole;
class Random;
class SceneObject;
class SceneRegistry;
class TemplateStore;
class Time;
class TimedRoutine;
class Trace;
struct EngineConfig;  // core/EngineConfig.h

class Engine {
  public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine of this run, for the few lookups that have no component at hand.
    [[nodiscard]] static Engine* current() noexcept { return current_; }

    [[nodiscard]] Time& time() const noexcept { return *time_; }
    [[nodiscard]] Application& app() const noexcept { return *app_; }
    [[nodiscard]] Random& random() const noexcept { return *random_; }
    [[nodiscard]] DebugConsole& console() const noexcept { return *console_; }
    [[nodiscard]] Trace& trace() const noexcept { return *trace_; }
    [[nodiscard]] TemplateStore& templates() const noexcept { return *templates_; }
    [[nodiscard]] SceneRegistry& scenes() const noexcept { return *scenes_; }

    // --- Services ---
    // Makes and registers a service of type T from `args`, stepped at `stage` of every frame;
    // one per type (registering a type again replaces it). The engine owns it.
    template <class T, class... Args>
    T& emplaceService(FrameStage stage, Args&&... args) {
        T* service = new T(std::forward<Args>(args)...);
        adoptService(serviceId<T>(), service, stage);
        return *service;
    }
    // The service of type T, or null when the game registered none.
    template <class T>
    [[nodiscard]] T* findService() const noexcept {
        const std::size_t id = serviceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
    }
    // Changes whenever a component joins the scene or an object is switched on or off or starts
    // being destroyed: systems that mirror the scene rescan it only on the frames it changed.
    [[nodiscard]] std::uint64_t activityVersion() const noexcept { return activityVersion_; }
    // False in a run without a window: components that only feed the picture take no steps.
    [[nodiscard]] bool drawsPicture() const noexcept { return drawsPicture_; }

    // --- Scenes ---
    // Loads a scene at once (the first scene of a run, or tests); false if it does not exist.
    bool startScene(int buildIndex);
    // Asks for a scene load at the end of this frame; the last request of a frame wins.
    void loadScene(int buildIndex);
    [[nodiscard]] int activeScene() const noexcept { return activeScene_; }
    // How many scenes were loaded so far: a reload of the same scene counts too.
    [[nodiscard]] std::uint64_t sceneLoads() const noexcept { return sceneLoads_; }

    // --- Frames ---
    // One frame lasting the headless clock's step: 1 / min(target frame rate, refresh).
    void frame();
    // One frame lasting `realSeconds` of real time (the desktop's clock).
    void frame(double realSeconds);
    [[nodiscard]] double headlessFrameDelta() const noexcept;

    // --- Objects ---
    // A new root object in the current scene (scene builders).
    SceneObject& createObject(std::string_view name);
    // Copies a template (or any object) as a new root at a world pose.
    SceneObject& instantiate(const SceneObject& original, const Vec3& position,
                             const Quat& rotation);
    // Marks the object and its children for destruction at the end of the frame.
    void destroy(SceneObject& object);
    void keepAcrossLoads(SceneObject& object);
    // The first active object with this name, in scene order; null if none.
    [[nodiscard]] SceneObject* find(std::string_view name) const;
    // The first active object with this tag, in scene order; null if none.
    [[nodiscard]] SceneObject* findByTag(std::string_view tag) const;
    // The first object (active or not) at this path ("HUD/topUI/hitsText"); null if none.
    [[nodiscard]] SceneObject* findPath(std::string_view path) const;
    // The root objects of the scene and the kept ones, in scene order.
    [[nodiscard]] const std::vector<SceneObject*>& roots() const noexcept { return rootList_; }
    // Every live component of the scene and the kept objects, in scene order (may hold nulls).
    [[nodiscard]] const std::vector<Component*>& components() const noexcept;
    // Every live component of type T (or derived from it), in scene order. The list of each
    // type is kept up to date (a lookup tests only the components added since the last, a
    // destroy takes its own out), so a frame's lookups do not test every component's type again.
    template <class T>
    void forEach(auto&& visit) const {
        const std::vector<Component*>& typed = componentsOf(typeid(T), &T::holds);
        // By index: a visit that adds a component and looks again rebuilds the list.
        for (std::size_t i = 0; i < typed.size(); ++i) visit(*static_cast<T*>(typed[i]));
    }

    // Starts a routine on a component (Component::startRoutine calls this).
    void startRoutine(const Component& owner, TimedRoutine routine);
    void stopRoutines(const Component& owner);
    [[nodiscard]] std::size_t runningRoutines() const noexcept;

    // --- The one live component of each kind (InstanceOf), held per engine ---
    [[nodiscard]] static std::size_t newInstanceKind() noexcept;
    [[nodiscard]] void* instanceOf(std::size_t kind) const noexcept {
        return kind < instances_.size() ? instances_[kind] : nullptr;
    }
    void setInstanceOf(std::size_t kind, void* value);

  private:
    struct State;  // everything the frame loop keeps, in Engine.cpp
    friend class SceneObject;
    void registerTree(SceneObject& object);
    void registerComponent(Component& component);
    void loadPending();
    void activated(SceneObject& object);
    void runStarts();
    void endOfFrame();
    void flushDestroys();
    void destroyNow(const std::vector<SceneObject*>& tops, bool traced);
    static void markDestroying(SceneObject& object);
    void doLoadScene(int buildIndex);
    void stamp();
    void addRoot(SceneObject* root);
    const std::vector<Component*>& componentsOf(const std::type_info& type,
                                                bool (*isOfType)(const Component*)) const;

    static std::size_t nextServiceId() noexcept;
    template <class T>
    static std::size_t serviceId() noexcept {
        static const std::size_t id = nextServiceId();
        return id;
    }
    void adoptService(std::size_t id, EngineService* service, FrameStage stage);
    void stepServices(FrameStage stage, double realSeconds);

    static Engine* current_;

    State* state_;  // owned
    // Into the state, so the accessors stay inline.
    Trace* trace_;
    Time* time_;
    Application* app_;
    Random* random_;
    DebugConsole* console_;
    SceneRegistry* scenes_;
    TemplateStore* templates_;
    std::vector<SceneObject*> rootList_;    // the roots the state owns, in scene order
    std::vector<void*> instances_;          // by instance kind
    std::vector<EngineService*> services_;  // by service id, null where none
    std::uint64_t activityVersion_ = 0;
    bool drawsPicture_ = true;
    int activeScene_ = -1;
    std::uint64_t sceneLoads_ = 0;
};

}  // namespace owl
