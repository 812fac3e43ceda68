// References between scene objects and components: a template copy points those into the
// copied tree at the copy, and a reference to a freed target reads as empty.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/TemplateStore.h"

namespace owl {
namespace {

class Horn : public ComponentOf<Horn> {};

// A bus's wiring: its own door and horn, the stops it serves (its door and a street outside).
class Wiring : public ComponentOf<Wiring> {
  public:
    ObjectRef door;
    Ref<Horn> horn;
    std::vector<ObjectRef> stops;
    ObjectRef street;
};

EngineConfig oneScene(std::function<void(Engine&)> build) {
    EngineConfig config;
    config.scenes.add(0, std::move(build));
    return config;
}

TEST(RefTest, ATemplateCopyPointsReferencesIntoTheCopyAndLeavesOutsideOnesAlone) {
    SceneObject* street = nullptr;
    Engine engine(oneScene([&](Engine& e) { street = &e.createObject("street"); }));
    engine.startScene(0);
    SceneObject& bus = engine.templates().create("Bus");
    SceneObject& door = bus.addChild("Door");
    Horn& horn = bus.addChild("Cab").addComponent<Horn>();
    Wiring& wiring = bus.addComponent<Wiring>();
    wiring.door = &door;
    wiring.horn = &horn;
    wiring.stops = refsTo(std::vector<SceneObject*>{&door, street});
    wiring.street = street;

    SceneObject& copy = engine.instantiate(bus, Vec3(0.0f), kIdentityRotation);
    const Wiring& copied = *copy.getComponent<Wiring>();
    EXPECT_EQ(copied.door, copy.childNamed("Door"));
    EXPECT_EQ(copied.horn, copy.childNamed("Cab")->getComponent<Horn>());
    ASSERT_EQ(copied.stops.size(), 2u);
    EXPECT_EQ(copied.stops[0], copy.childNamed("Door"));
    EXPECT_EQ(copied.stops[1], street);
    EXPECT_EQ(copied.street, street);
    // The template keeps pointing at its own parts.
    EXPECT_EQ(wiring.door, &door);
    EXPECT_EQ(wiring.horn, &horn);
    EXPECT_EQ(wiring.stops[0], &door);
}

TEST(RefTest, AReferenceToADestroyedTargetReadsAsEmpty) {
    SceneObject* street = nullptr;
    Engine engine(oneScene([&](Engine& e) {
        street = &e.createObject("street");
        street->addComponent<Horn>();
    }));
    engine.startScene(0);
    ObjectRef object = street;
    Ref<Horn> horn = street->getComponent<Horn>();
    const ObjectRef copied = object;  // copies watch the same target
    ObjectRef empty;

    engine.destroy(*street);
    EXPECT_EQ(object, street);  // still there until the frame ends
    engine.frame();
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(horn, nullptr);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(empty);
    EXPECT_EQ(engine.find("street"), nullptr);
}

}  // namespace
}  // namespace owl
