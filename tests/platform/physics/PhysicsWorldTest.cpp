// Bodies, drag, placement, and the contact callbacks: once per contact, once per trigger entry,
// none to an object once it is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "support/PhysicsScene.h"

namespace owl {
namespace {

using test::addBox;
using test::ContactLog;
using test::PhysicsScene;

TEST(PhysicsWorldTest, ZeroingTheLinearVelocityLeavesTheSpin) {
    PhysicsScene scene;
    scene.engine.frames(2);
    auto* body = scene.bus->getComponent<PhysicsBody>();
    body->setAngularVelocity(Vec3(0, 2, 0));
    body->setLinearVelocity(Vec3(5, 0, 5));
    body->setLinearVelocity(Vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), Vec3(0, 2, 0));
    EXPECT_FALSE(body->isSleeping());
}

// Angular speed of a free spinning ball after one second.
float spinAfterOneSecond(float angularDrag) {
    SceneObject* ball = nullptr;
    test::TestEngine engine({{0, [&](Engine& e) {
                                  ball = &e.createObject("ball");
                                  ball->addComponent<SphereCollider>(0.5f);
                                  auto& body = ball->addComponent<PhysicsBody>();
                                  body.useGravity = false;
                                  body.angularDrag = angularDrag;
                              }}});
    PhysicsWorld::install(*engine);
    engine->startScene(0);
    ball->getComponent<PhysicsBody>()->setAngularVelocity(Vec3(0, 10, 0));
    engine.seconds(1.0);
    return glm::length(ball->getComponent<PhysicsBody>()->angularVelocity());
}

TEST(PhysicsWorldTest, AngularDragDampsEachStepByOneOverOnePlusStepTimesDrag) {
    const float strong = spinAfterOneSecond(1.6f);
    const float weak = spinAfterOneSecond(0.7f);
    EXPECT_LT(strong, weak);
    const double step = PhysicsWorld::kStep;
    EXPECT_NEAR(strong, 10.0 * std::pow(1.0 / (1.0 + step * 1.6), 60), 0.05);
    EXPECT_NEAR(weak, 10.0 * std::pow(1.0 / (1.0 + step * 0.7), 60), 0.05);
}

TEST(PhysicsWorldTest, PlacingABodyMovesItAtOnceAndSleepHoldsIt) {
    PhysicsScene scene;
    scene.engine.seconds(1.0);
    auto* body = scene.bus->getComponent<PhysicsBody>();
    body->setLinearVelocity(Vec3(0.0f));
    body->sleep();
    EXPECT_TRUE(body->isSleeping());
    scene.bus->place(Vec3(50, 0, -20), eulerDegrees(0, 90, 0));
    scene.engine.seconds(1.0);
    EXPECT_NEAR(scene.bus->position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(scene.bus->position().z, -20.0f, 1e-3f);
    body->wakeUp();
    scene.drive(1.0f, 0.0f, 3.0);
    EXPECT_GT(scene.bus->position().x, 52.0f);  // it faces +x now
}

TEST(PhysicsWorldTest, ABusDrivenIntoAnObstacleReportsOneCollision) {
    ContactLog* obstacle = nullptr;
    PhysicsScene scene([&](Engine& e) {
        SceneObject& box = addBox(e, "obstacle", Vec3(0, 1.5f, 40), Vec3(6, 3, 1));
        box.setTag("Fail");
        obstacle = &box.addComponent<ContactLog>();
    });
    auto& busLog = scene.bus->addComponent<ContactLog>();
    scene.drive(1.0f, 0.0f, 20.0);  // into the box and on pushing against it
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Fail"), 1);
    EXPECT_EQ(ContactLog::count(obstacle->collisions, "Player"), 1);
    EXPECT_EQ(obstacle->collisions.size(), 1u);
    EXPECT_TRUE(scene.vehicle->crashSound->isPlaying());

    // Back off, separate, drive in again: a second contact.
    scene.drive(0.0f, 0.0f, 6.0, /*brake=*/true);
    scene.drive(1.0f, 0.0f, 8.0);
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Fail"), 2);
}

// Solids fixed in place share one Bullet object; each still reports as itself, one placed by
// code stands where it was put, and one destroyed is gone.
// Fixed solids leave the world and join it again as their objects are switched off and on.
TEST(PhysicsWorldTest, FixedSolidsReportAsThemselvesAndFollowPlacementsAndDestroys) {
    ContactLog *far = nullptr, *moved = nullptr;
    SceneObject *movedWall = nullptr, *destroyedWall = nullptr, *offWall = nullptr,
                *farWall = nullptr;
    PhysicsScene scene([&](Engine& e) {
        auto wall = [&](const char* name, float z, const char* tag) -> SceneObject& {
            SceneObject& box = addBox(e, name, Vec3(0, 1.5f, z), Vec3(6, 3, 1));
            box.getComponent<BoxCollider>()->fixedInPlace = true;
            box.setTag(tag);
            return box;
        };
        offWall = &wall("off", 15, "Off");
        destroyedWall = &wall("destroyed", 20, "Gone");
        movedWall = &wall("moved", 30, "Moved");
        farWall = &wall("far", 40, "Fail");
        far = &farWall->addComponent<ContactLog>();
        moved = &movedWall->addComponent<ContactLog>();
    });
    scene.engine.frames(1);
    offWall->setActive(false);
    farWall->setActive(false);
    scene.engine.frames(1);
    farWall->setActive(true);
    movedWall->place(Vec3(0, 1.5f, 60), kIdentityRotation);  // beyond the far wall
    scene.engine->destroy(*destroyedWall);
    auto& busLog = scene.bus->addComponent<ContactLog>();
    scene.drive(1.0f, 0.0f, 20.0);
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Fail"), 1);
    EXPECT_EQ(busLog.collisions.size(), 1u);
    EXPECT_EQ(ContactLog::count(far->collisions, "Player"), 1);
    EXPECT_TRUE(moved->collisions.empty());
}

TEST(PhysicsWorldTest, ATriggerReportsOneEntryPerPass) {
    ContactLog* gate = nullptr;
    PhysicsScene scene([&](Engine& e) {
        gate = &addBox(e, "gate", Vec3(0, 2, 30), Vec3(8, 4, 2), true).addComponent<ContactLog>();
    });
    scene.drive(1.0f, 0.0f, 15.0);
    EXPECT_GT(scene.bus->position().z, 50.0f);
    EXPECT_EQ(ContactLog::count(gate->triggers, "Player"), 1);
    EXPECT_EQ(ContactLog::count(gate->triggers, "Door"), 1);
    EXPECT_TRUE(gate->collisions.empty());
}

// A body moved by code far from the bus rests in the physics world; it must still meet the bus
// wherever the two come together, and never where it rested but has since walked away from.
TEST(PhysicsWorldTest, ABodyMovedByCodeRestsFarAwayAndMeetsTheBusWhereItIsNow) {
    SceneObject* walker = nullptr;
    PhysicsScene scene([&](Engine& e) {
        walker = &addBox(e, "walker", Vec3(300, 1, 40), Vec3(2, 2, 2));
        walker->setTag("Walker");
        walker->addComponent<PhysicsBody>().type = BodyType::Kinematic;
    });
    const auto& body = *walker->getComponent<PhysicsBody>();
    auto& busLog = scene.bus->addComponent<ContactLog>();
    scene.engine.seconds(0.5);
    EXPECT_TRUE(scene.world().sleeping(body));

    // Its rest is where it stood: the bus placed there and driven through meets nothing.
    walker->setWorldPose(Vec3(-300, 1, 40), kIdentityRotation);
    scene.bus->place(Vec3(300, 0, 22), kIdentityRotation);
    scene.drive(1.0f, 0.0f, 10.0);
    EXPECT_GT(scene.bus->position().z, 45.0f);
    EXPECT_TRUE(busLog.collisions.empty());

    // Walked by code into the bus's way, it wakes in time to be hit.
    scene.bus->place(Vec3(0, 0, 0), kIdentityRotation);
    scene.engine.seconds(0.5);
    walker->setWorldPose(Vec3(0, 1, 40), kIdentityRotation);
    scene.drive(1.0f, 0.0f, 12.0);
    EXPECT_FALSE(scene.world().sleeping(body));
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Walker"), 1);
}

// A resting body whose speed is known is looked at only once it could have come near what it
// could meet. It must rest and wake on the very steps of one looked at every time: as it walks
// and turns about a middle well ahead of it, when it is placed elsewhere, when the bus jumps to it
// or drives up to it, and when a trigger appears beside it.
TEST(PhysicsWorldTest, ABodyOfKnownSpeedRestsAndWakesOnTheStepsOfOneLookedAtEveryTime) {
    constexpr float kSpeed = 6.0f;
    struct Run {
        std::unique_ptr<PhysicsScene> scene;
        SceneObject* walker = nullptr;
    };
    auto start = [](bool speedKnown) {
        Run run;
        run.scene = std::make_unique<PhysicsScene>([&run, speedKnown](Engine& e) {
            run.walker = &addBox(e, "walker", Vec3(105, 1, 40), Vec3(1, 2, 1));
            run.walker->getComponent<BoxCollider>()->centre = Vec3(0, 0, 6);
            auto& body = run.walker->addComponent<PhysicsBody>();
            body.type = BodyType::Kinematic;
            body.centreOfMass = Vec3(0, 0, 6);
            if (speedKnown) body.speedLimit = kSpeed;
        });
        return run;
    };
    Run plain = start(false), known = start(true);
    const double dt = 1.0 / 60.0;
    int restsSeen = 0, wakesSeen = 0;
    bool restedBefore = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        for (Run* run : {&plain, &known}) {
            SceneObject& walker = *run->walker;
            Engine& e = *run->scene->engine;
            const float t = static_cast<float>(frame * dt);
            if (frame < 60 * 8) {  // walks west at its full speed towards the bus, backwards
                walker.setWorldPose(walker.position() - Vec3(kSpeed * dt, 0, 0),
                                    eulerDegrees(0, 90, 0));
            } else if (frame < 60 * 12) {  // and turns about where it stands to face it
                walker.setWorldPose(walker.position(), eulerDegrees(0, 90 - (t - 8) * 45, 0));
            } else if (frame == 60 * 12) {
                walker.place(Vec3(-400, 1, 0), kIdentityRotation);
            } else if (frame == 60 * 16) {
                walker.place(Vec3(30, 1, 0), kIdentityRotation);
            } else if (frame == 60 * 20) {
                walker.place(Vec3(-300, 1, 300), kIdentityRotation);
            } else if (frame == 60 * 24) {
                run->scene->bus->place(Vec3(-300, 0, 240), kIdentityRotation);
            } else if (frame == 60 * 28) {
                run->scene->bus->place(Vec3(-300, 0, 215), kIdentityRotation);
                run->scene->bus->getComponent<PhysicsBody>()->setLinearVelocity(Vec3(0, 0, 15));
            } else if (frame == 60 * 34) {
                run->scene->bus->getComponent<PhysicsBody>()->setLinearVelocity(Vec3(0.0f));
                run->scene->bus->place(Vec3(0, 0, 0), kIdentityRotation);
            } else if (frame == 60 * 36) {
                addBox(e, "gate", Vec3(-300, 1, 330), Vec3(4, 4, 1), true);
            }
            e.frame();
        }
        const bool rests = plain.scene->world().resting(*plain.walker->getComponent<PhysicsBody>());
        ASSERT_EQ(known.scene->world().resting(*known.walker->getComponent<PhysicsBody>()), rests)
            << "frame " << frame;
        restsSeen += rests && !restedBefore;
        wakesSeen += !rests && restedBefore;
        restedBefore = rests;
    }
    EXPECT_GE(restsSeen, 3);
    EXPECT_GE(wakesSeen, 4);
}

TEST(PhysicsWorldTest, AWalkingPassengersTriggerMeetsTheDoorOnceAndSkipsTheDestroyed) {
    SceneObject* walker = nullptr;
    PhysicsScene scene([&](Engine& e) {
        // A passenger with a trigger and no body, walked by code towards the door.
        walker = &e.createObject("walker");
        walker->setTag("Passenger");
        walker->setLocalPosition(Vec3(6, 1, 4.6f));
        walker->addComponent<CapsuleCollider>(0.3f, 1.8f, true);
    });
    auto& walkerLog = walker->addComponent<ContactLog>();
    auto& doorLog = scene.bus->childNamed("Door")->addComponent<ContactLog>();
    scene.engine.seconds(0.5);
    for (int i = 0; i < 200; ++i) {
        walker->setWorldPose(walker->position() - Vec3(0.02f, 0, 0), kIdentityRotation);
        scene.engine.frames(1);
    }
    EXPECT_EQ(walkerLog.triggers, std::vector<std::string>{"Door"});
    EXPECT_EQ(doorLog.triggers, std::vector<std::string>{"Passenger"});

    // A passenger destroyed in the frame its contact is found hears nothing.
    walker->setWorldPose(Vec3(6, 1, 4.6f), kIdentityRotation);
    scene.engine.frames(20);
    walker->setWorldPose(Vec3(1.8f, 1, 4.6f), kIdentityRotation);
    scene.engine->destroy(*walker);
    scene.engine.frames(3);
    EXPECT_EQ(doorLog.triggers.size(), 1u);
}

// Writes what its object hears into a log the test keeps (the component dies with its object);
// it may destroy its own object or the other one on its first contact.
class ContactWitness : public ComponentOf<ContactWitness> {
  public:
    enum class Act { Nothing, DestroySelf, DestroyOther };
    ContactWitness(std::vector<std::string>* log, Act act) : log_(log), act_(act) {}
    void onCollision(SceneObject& other) override { heard("collision", other); }
    void onTrigger(SceneObject& other) override { heard("trigger", other); }

  private:
    void heard(const std::string& what, SceneObject& other) {
        log_->push_back(object().name() + " " + what + " " + other.name() +
                        (object().destroying() ? " after its destroy" : ""));
        if (act_ == Act::DestroySelf) engine().destroy(object());
        if (act_ == Act::DestroyOther) engine().destroy(other);
    }
    std::vector<std::string>* log_;
    Act act_;
};

std::size_t heardBy(const std::vector<std::string>& heard, const std::string& name) {
    return static_cast<std::size_t>(
        std::count_if(heard.begin(), heard.end(),
                      [&](const auto& line) { return line.starts_with(name + " "); }));
}

TEST(PhysicsWorldTest, AnObjectDestroyedByAContactCallbackHearsNothingMore) {
    using Act = ContactWitness::Act;
    const struct {
        const char* name;
        bool trigger;
        Act first, bus;  // the first of the box's two listeners, the bus's listener
        std::size_t boxHears;
    } cases[] = {
        // Its first listener destroys it: the second one hears nothing.
        {"by itself", false, Act::DestroySelf, Act::Nothing, 1},
        {"a trigger, by itself", true, Act::DestroySelf, Act::Nothing, 1},
        // The bus destroys it on hearing of the contact first: the box hears nothing at all.
        {"by the bus", false, Act::Nothing, Act::DestroyOther, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        PhysicsScene scene([&](Engine& e) {
            SceneObject& box = addBox(e, "box", Vec3(0, 1.5f, 30), Vec3(6, 3, 1), c.trigger);
            box.addComponent<ContactWitness>(&heard, c.first);
            box.addComponent<ContactWitness>(&heard, Act::Nothing);
        });
        scene.bus->addComponent<ContactWitness>(&heard, c.bus);
        scene.drive(1.0f, 0.0f, 12.0);
        EXPECT_EQ(scene.engine->find("box"), nullptr);
        EXPECT_EQ(heardBy(heard, "box"), c.boxHears);
        for (const auto& line : heard)
            EXPECT_EQ(line.find("after its destroy"), std::string::npos) << line;
        if (!c.trigger) {
            EXPECT_EQ(heardBy(heard, "Bus"), 1u);
        }
    }
}

TEST(PhysicsWorldTest, AnObjectDestroyedInTheFrameOfItsContactOrWhileTouchingHearsNothing) {
    std::vector<std::string> heard;
    auto scene = [&heard](bool trigger) {
        return std::make_unique<PhysicsScene>([&heard, trigger](Engine& e) {
            addBox(e, "box", Vec3(0, 1.5f, 30), Vec3(6, 3, 1), trigger)
                .addComponent<ContactWitness>(&heard, ContactWitness::Act::Nothing);
        });
    };
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "collider");
        // The frame the bus first meets the box, found by a run that leaves the box alone.
        heard.clear();
        auto free = scene(trigger);
        free->bus->addComponent<ContactWitness>(&heard, ContactWitness::Act::Nothing);
        drivingInput(*free->engine).throttle = 1.0f;
        int contactFrame = 0;
        while (heard.empty() && contactFrame < 60 * 20) {
            free->engine.frames(1);
            ++contactFrame;
        }
        ASSERT_FALSE(heard.empty());

        // The same drive, the box destroyed as the frame of the contact begins.
        heard.clear();
        auto doomed = scene(trigger);
        doomed->bus->addComponent<ContactWitness>(&heard, ContactWitness::Act::Nothing);
        drivingInput(*doomed->engine).throttle = 1.0f;
        doomed->engine.frames(contactFrame - 1);
        ASSERT_TRUE(heard.empty());
        doomed->engine->destroy(*doomed->engine->find("box"));
        doomed->engine.frames(60 * 3);
        EXPECT_TRUE(heard.empty()) << heard.front();
    }

    // Destroyed while the bus pushes against it: neither hears of the other again.
    heard.clear();
    auto pushed = scene(false);
    pushed->bus->addComponent<ContactWitness>(&heard, ContactWitness::Act::Nothing);
    drivingInput(*pushed->engine).throttle = 1.0f;
    pushed->engine.seconds(12.0);
    ASSERT_EQ(heard, (std::vector<std::string>{"Bus collision box", "box collision Body"}));
    pushed->engine->destroy(*pushed->engine->find("box"));
    pushed->engine.seconds(8.0);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_GT(pushed->bus->position().z, 31.0f);  // on through where it stood
}

}  // namespace
}  // namespace owl
