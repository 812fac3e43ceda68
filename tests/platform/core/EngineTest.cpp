// The engine's semantics: start order, routines and their clocks, scene loads, templates,
// find, destroy, and the component lists a destroy empties when the frame ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/TemplateStore.h"
#include "core/Time.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

using test::TestEngine;

// Records every hook it sees into a shared log, under its own name.
class Recorder : public ComponentOf<Recorder> {
  public:
    Recorder(std::vector<std::string>* log, std::string label)
        : log_(log), label_(std::move(label)) {}
    void onLoad() override { log_->push_back(label_ + ":load"); }
    void onStart() override { log_->push_back(label_ + ":start"); }
    void onFrame() override { log_->push_back(label_ + ":frame"); }
    void onDestroyed() override { log_->push_back(label_ + ":destroyed"); }

  private:
    std::vector<std::string>* log_;
    std::string label_;
};

TEST(EngineTest, ComponentsStartOnceInSceneOrderBeforeTheirFirstFrame) {
    std::vector<std::string> log;
    TestEngine engine({{0, [&](Engine& e) {
                            e.createObject("a").addComponent<Recorder>(&log, "a");
                            SceneObject& b = e.createObject("b");
                            b.addComponent<Recorder>(&log, "b");
                            b.addChild("c").addComponent<Recorder>(&log, "c");
                        }}});
    engine->startScene(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:load", "b:load", "c:load"}));
    log.clear();
    engine.frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "c:start", "a:frame", "b:frame",
                                             "c:frame", "a:frame", "b:frame", "c:frame"}));
}

TEST(EngineTest, AnInactiveObjectLoadsAndStartsWhenFirstActivated) {
    std::vector<std::string> log;
    SceneObject* hidden = nullptr;
    TestEngine engine({{0, [&](Engine& e) {
                            hidden = &e.createObject("panel");
                            hidden->setActive(false);
                            hidden->addComponent<Recorder>(&log, "panel");
                        }}});
    engine->startScene(0);
    engine.frames(2);
    EXPECT_TRUE(log.empty());
    hidden->setActive(true);
    EXPECT_EQ(log, std::vector<std::string>{"panel:load"});
    engine.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:load", "panel:start", "panel:frame"}));
}

// Counts how far its routine got.
class Stepper : public ComponentOf<Stepper> {
  public:
    enum class Clock { Game, Real };
    explicit Stepper(Clock clock) : clock_(clock) {}
    void onStart() override { startRoutine(run()); }
    TimedRoutine run() {
        steps = 1;
        if (clock_ == Clock::Game)
            co_await waitGameSeconds(1.0);
        else
            co_await waitRealSeconds(1.0);
        steps = 2;
        co_await nextFrame();
        steps = 3;
    }
    int steps = 0;

  private:
    Clock clock_;
};

TEST(EngineTest, GameTimeWaitsStopWithTheTimeScaleAndRealTimeWaitsDoNot) {
    Stepper* game = nullptr;
    Stepper* real = nullptr;
    TestEngine engine({{0, [&](Engine& e) {
                            game =
                                &e.createObject("game").addComponent<Stepper>(Stepper::Clock::Game);
                            real =
                                &e.createObject("real").addComponent<Stepper>(Stepper::Clock::Real);
                        }}});
    engine->startScene(0);
    engine.frames(1);
    EXPECT_EQ(game->steps, 1);
    engine->time().setTimeScale(0.0f);
    engine.frames(120);  // two seconds of real time, no game time
    EXPECT_EQ(game->steps, 1);
    EXPECT_EQ(real->steps, 3);
    engine->time().setTimeScale(1.0f);
    engine.seconds(1.0);
    EXPECT_EQ(game->steps, 2);
    engine.frames(1);
    EXPECT_EQ(game->steps, 3);
}

TEST(EngineTest, AWaitResumesOnTheFirstFrameThatReachesIt) {
    Stepper* stepper = nullptr;
    TestEngine engine({{0, [&](Engine& e) {
                            stepper =
                                &e.createObject("s").addComponent<Stepper>(Stepper::Clock::Game);
                        }}});
    engine->startScene(0);
    engine.frames(1);  // started at t = 1/60
    engine.frames(59);
    EXPECT_EQ(stepper->steps, 1);
    engine.frames(1);  // t = 61/60: one second after the start
    EXPECT_EQ(stepper->steps, 2);
}

TEST(EngineTest, ARoutineEndsWithItsObjectAndWithItsScene) {
    Stepper* stepper = nullptr;
    TestEngine engine({{0,
                        [&](Engine& e) {
                            stepper =
                                &e.createObject("s").addComponent<Stepper>(Stepper::Clock::Game);
                            e.createObject("t").addComponent<Stepper>(Stepper::Clock::Game);
                        }},
                       {1, [](Engine&) {}}});
    engine->startScene(0);
    engine.frames(1);
    EXPECT_EQ(engine->runningRoutines(), 2u);
    engine->destroy(stepper->object());
    engine.frames(1);
    EXPECT_EQ(engine->runningRoutines(), 1u);
    engine->loadScene(1);
    engine.frames(1);
    EXPECT_EQ(engine->runningRoutines(), 0u);
    engine.seconds(2.0);  // nothing left to resume, nothing dangling (ASan would tell)
}

// A singleton in the manner of the objects that outlive their scene.
class Keeper : public ComponentOf<Keeper> {
  public:
    static inline Keeper* instance = nullptr;
    explicit Keeper(int* starts) : starts_(starts) {}
    ~Keeper() override {
        if (instance == this) instance = nullptr;
    }
    void onLoad() override {
        if (instance) {
            engine().destroy(object());
            return;
        }
        instance = this;
        engine().keepAcrossLoads(object());
    }
    void onStart() override { ++*starts_; }

  private:
    int* starts_;
};

TEST(EngineTest, ASceneLoadKeepsOnlyKeptObjectsAndALaterCopyRemovesItself) {
    int starts = 0;
    auto scene = [&](Engine& e) {
        e.createObject("keeper").addComponent<Keeper>(&starts);
        e.createObject("scenery");
    };
    TestEngine engine({{0, scene}, {1, scene}});
    engine->startScene(0);
    engine.frames(1);
    Keeper* first = Keeper::instance;
    engine->loadScene(1);
    engine.frames(1);
    EXPECT_EQ(engine->activeScene(), 1);
    EXPECT_EQ(Keeper::instance, first);
    ASSERT_EQ(engine->roots().size(), 2u);  // the kept keeper and the new scenery
    EXPECT_EQ(engine->roots()[0], &first->object());
    EXPECT_EQ(engine->roots()[1]->name(), "scenery");
    engine.frames(1);
    EXPECT_EQ(starts, 1);  // the copy never started
}

// A component that refers to another object and to a component.
class Holder : public ComponentOf<Holder> {
  public:
    ObjectRef door;
    Ref<Holder> self;
    ObjectRef outside;
    int tuning = 0;
};

TEST(EngineTest, ATemplateCopyCarriesRunTimeValuesAndPointsIntoItself) {
    SceneObject* outside = nullptr;
    TestEngine engine({{0, [&](Engine& e) { outside = &e.createObject("street"); }}});
    engine->startScene(0);
    SceneObject& bus = engine->templates().create("Bus");
    SceneObject& door = bus.addChild("Door");
    Holder& holder = bus.addComponent<Holder>();
    holder.door = &door;
    holder.self = &holder;
    holder.outside = outside;
    holder.tuning = 400;
    holder.tuning = 650;  // written at run time, as the garage does

    SceneObject& copy = engine->instantiate(bus, Vec3(1, 2, 3), kIdentityRotation);
    Holder* copied = copy.getComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->tuning, 650);
    EXPECT_EQ(copied->door, copy.child(0));
    EXPECT_NE(copied->door, &door);
    EXPECT_EQ(copied->self, copied);
    EXPECT_EQ(copied->outside, outside);
    EXPECT_EQ(copy.child(0)->position(), Vec3(1, 2, 3));
    EXPECT_EQ(engine.trace.of("create").where("template", "Bus").count(), 1u);
}

TEST(EngineTest, FindSkipsInactiveObjects) {
    TestEngine engine({{0, [](Engine& e) {
                            SceneObject& hidden = e.createObject("hud");
                            hidden.addChild("label").setTag("Player");
                            hidden.setActive(false);
                            SceneObject& shown = e.createObject("street");
                            shown.addChild("label").setTag("Player");
                        }}});
    engine->startScene(0);
    SceneObject* byName = engine->find("label");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->parent()->name(), "street");
    EXPECT_EQ(engine->findByTag("Player"), byName);
    EXPECT_EQ(engine->find("hud"), nullptr);
    EXPECT_NE(engine->findPath("hud/label"), nullptr);  // by path, active or not
    engine->find("street")->setActive(false);
    EXPECT_EQ(engine->find("label"), nullptr);
    EXPECT_EQ(engine->findByTag("Player"), nullptr);
}

TEST(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    class Destroyer : public ComponentOf<Destroyer> {
      public:
        explicit Destroyer(bool* sawItAfter) : sawItAfter_(sawItAfter) {}
        void onFrame() override {
            SceneObject* target = engine().find("target");
            if (!target) return;
            engine().destroy(*target);
            *sawItAfter_ = engine().find("target") != nullptr;
        }
        bool* sawItAfter_;
    };
    bool stillThereInTheSameFrame = false;
    TestEngine engine({{0, [&](Engine& e) {
                            e.createObject("killer").addComponent<Destroyer>(
                                &stillThereInTheSameFrame);
                            e.createObject("target").addComponent<Recorder>(&log, "target");
                        }}});
    engine->startScene(0);
    engine.frames(1);
    EXPECT_TRUE(stillThereInTheSameFrame);
    // The target still had its frame step in the frame of the destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"target:load", "target:start", "target:frame",
                                             "target:destroyed"}));
    EXPECT_EQ(engine->find("target"), nullptr);
    EXPECT_EQ(engine.trace.of("destroy").where("object", "target").count(), 1u);
}

// A lookup by class finds the class and what derives from it; one of a final class is found by
// the class's own key, and never a component of another class.
class Vehicle : public ComponentOf<Vehicle> {};
class Tram final : public ComponentOf<Tram, Vehicle> {};
class Kiosk final : public ComponentOf<Kiosk> {};

TEST(EngineTest, LookupsByClassFindTheClassAndWhatDerivesFromIt) {
    TestEngine engine({{0, [](Engine& e) {
                            SceneObject& depot = e.createObject("depot");
                            depot.addComponent<Tram>();
                            depot.addComponent<Vehicle>();
                            depot.addComponent<Kiosk>();
                        }}});
    engine->startScene(0);
    SceneObject& depot = *engine->find("depot");
    Tram* tram = depot.getComponent<Tram>();
    ASSERT_NE(tram, nullptr);
    EXPECT_EQ(depot.getComponent<Vehicle>(), static_cast<Vehicle*>(tram));  // the first of them
    ASSERT_NE(depot.getComponent<Kiosk>(), nullptr);
    EXPECT_FALSE(tram->is<Kiosk>());
    EXPECT_FALSE(depot.getComponent<Kiosk>()->is<Tram>());
    int vehicles = 0, trams = 0, kiosks = 0;
    engine->forEach<Vehicle>([&](Vehicle&) { ++vehicles; });
    engine->forEach<Tram>([&](Tram&) { ++trams; });
    engine->forEach<Kiosk>([&](Kiosk&) { ++kiosks; });
    EXPECT_EQ(vehicles, 2);
    EXPECT_EQ(trams, 1);
    EXPECT_EQ(kiosks, 1);
}

// A component the per-type lists are read for; on its destroy it may destroy another object
// and notes the objects the list of its type still holds at that moment.
class Listed : public ComponentOf<Listed> {
  public:
    void onDestroyed() override {
        if (SceneObject* next = alsoDestroy.empty() ? nullptr : engine().findPath(alsoDestroy))
            engine().destroy(*next);
        if (seenWhileDestroyed)
            engine().forEach<Listed>(
                [this](Listed& l) { seenWhileDestroyed->push_back(l.object().path()); });
    }
    std::string alsoDestroy;
    std::vector<std::string>* seenWhileDestroyed = nullptr;
};

std::vector<std::string> listedObjects(Engine& engine) {
    std::vector<std::string> paths;
    engine.forEach<Listed>([&](Listed& l) { paths.push_back(l.object().path()); });
    return paths;
}

std::vector<std::string> objectsOfEveryComponent(Engine& engine) {
    std::vector<std::string> paths;
    for (const Component* c : engine.components())
        if (c) paths.push_back(c->object().path());
    return paths;
}

TEST(EngineTest, DestroyedComponentsLeaveTheListsWhenTheFrameEnds) {
    std::vector<std::string> seenByTheCone;
    TestEngine engine({{0,
                        [&](Engine& e) {
                            SceneObject& bus = e.createObject("bus");
                            bus.addComponent<Listed>().alsoDestroy = "cone";
                            bus.addChild("door").addComponent<Listed>();
                            e.createObject("stop").addComponent<Listed>();
                            // Destroyed by the bus's farewell, in a second round of destroys.
                            e.createObject("cone").addComponent<Listed>().seenWhileDestroyed =
                                &seenByTheCone;
                            e.createObject("lamp").addComponent<Listed>();
                        }},
                       {1, [](Engine& e) { e.createObject("menu").addComponent<Listed>(); }}});
    engine->startScene(0);
    engine.frames(1);
    ASSERT_EQ(listedObjects(*engine),
              (std::vector<std::string>{"bus", "bus/door", "stop", "cone", "lamp"}));

    // Destroyed during a frame, they still count until the frame ends (they take its steps).
    engine->destroy(*engine->find("bus"));
    engine->destroy(*engine->find("stop"));
    EXPECT_EQ(listedObjects(*engine).size(), 5u);
    engine.frames(1);
    EXPECT_EQ(listedObjects(*engine), (std::vector<std::string>{"lamp"}));
    EXPECT_EQ(objectsOfEveryComponent(*engine), (std::vector<std::string>{"lamp"}));
    // The cone, destroyed by the bus's farewell, left the lists with the first round: its own
    // farewell finds nothing of that round, itself included.
    EXPECT_EQ(seenByTheCone, (std::vector<std::string>{"lamp"}));

    // A scene load's destroys, too, are done before the new scene's objects are listed.
    engine->loadScene(1);
    engine.frames(1);
    EXPECT_EQ(listedObjects(*engine), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(objectsOfEveryComponent(*engine), (std::vector<std::string>{"menu"}));
}

// Read between additions and destroys, a type's list is always the scene's components of that
// type in scene order: the added ones join at the end, the destroyed ones leave.
TEST(EngineTest, TheListOfATypeFollowsAdditionsAndDestroysInSceneOrder) {
    TestEngine engine({{0, [](Engine& e) { e.createObject("bus").addComponent<Listed>(); }}});
    engine->startScene(0);
    engine.frames(1);
    ASSERT_EQ(listedObjects(*engine), (std::vector<std::string>{"bus"}));

    engine->createObject("stop").addComponent<Holder>();  // of another type: not listed
    engine->createObject("cone").addComponent<Listed>();
    engine->find("bus")->addChild("door").addComponent<Listed>();
    EXPECT_EQ(listedObjects(*engine), (std::vector<std::string>{"bus", "cone", "bus/door"}));

    engine->destroy(*engine->find("cone"));
    engine.frames(1);
    engine->createObject("lamp").addComponent<Listed>();
    EXPECT_EQ(listedObjects(*engine), (std::vector<std::string>{"bus", "bus/door", "lamp"}));
    engine->destroy(*engine->find("bus"));
    engine.frames(1);
    EXPECT_EQ(listedObjects(*engine), (std::vector<std::string>{"lamp"}));
}

TEST(EngineTest, TheHeadlessClockFollowsTheTargetFrameRateCappedByTheDisplay) {
    TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    EXPECT_DOUBLE_EQ(engine->headlessFrameDelta(), 1.0 / 60);
    engine->app().setTargetFrameRate(300);
    EXPECT_DOUBLE_EQ(engine->headlessFrameDelta(), 1.0 / 60);
    engine->app().setTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(engine->headlessFrameDelta(), 1.0 / 30);
    engine.frames(30);
    EXPECT_NEAR(engine->time().gameTime(), 1.0, 1e-9);
    EXPECT_NEAR(engine->time().sceneTime(), 1.0, 1e-9);
}

// Counts its steps; says it only feeds the picture.
class PictureStepCounter : public ComponentOf<PictureStepCounter> {
  public:
    static constexpr bool kFeedsPictureOnly = true;
    explicit PictureStepCounter(int* steps) : steps_(steps) {}
    void onStart() override { started = true; }
    void onFrame() override { ++*steps_; }
    void onLateFrame() override { ++*steps_; }
    bool started = false;

  private:
    int* steps_;
};

TEST(EngineTest, StepsThatOnlyFeedThePictureRunOnlyWhenSomethingIsDrawn) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "no window");
        int pictureSteps = 0;
        std::vector<std::string> log;
        PictureStepCounter* counter = nullptr;
        EngineConfig config;
        config.drawsPicture = drawn;
        config.scenes.add(0, [&](Engine& e) {
            SceneObject& o = e.createObject("o");
            counter = &o.addComponent<PictureStepCounter>(&pictureSteps);
            o.addComponent<Recorder>(&log, "game");
        });
        Engine engine(std::move(config));
        engine.startScene(0);
        for (int i = 0; i < 3; ++i) engine.frame();
        EXPECT_EQ(engine.drawsPicture(), drawn);
        EXPECT_EQ(pictureSteps, drawn ? 6 : 0);  // a frame and a late step in each of 3 frames
        EXPECT_TRUE(counter->started);           // it still loads and starts
        EXPECT_EQ(std::count(log.begin(), log.end(), "game:frame"), 3);  // the game's steps run
    }
}

}  // namespace
}  // namespace owl
