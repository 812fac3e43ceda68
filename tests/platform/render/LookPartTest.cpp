// The look's switches for measuring: which parts a list names, and that a part switched off
// leaves the frame's shapes, moving lights and shadows while the rest stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "render/BlobShadow.h"
#include "render/BlobShadows.h"
#include "render/LightPicker.h"
#include "render/LightSource.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"
#include "render/ShapeBatches.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// Each list goes through parseLookOff, and both halves of the result are checked: the mask of
// parts to leave out and the names it could not place. The names are compared as a vector, so they
// must come back in the order they were listed.
TEST(LookPartTest, AListNamesItsPartsAndReportsNamesThatAreNone) {
    struct Case {
        const char* list;
        LookParts off;
        std::vector<std::string> unknown;
    };
    // Blanks around a name are trimmed and empty entries skipped: " furniture , carlights,," gives
    // two bits and nothing unknown. An unknown name does not spoil the rest of its list, and
    // "base" counts as unknown although LookPart::Base exists.
    const Case cases[] = {
        {"", 0, {}},
        {"shadows", lookBit(LookPart::Shadows), {}},
        {" furniture , carlights,,",
         lookBit(LookPart::Furniture) | lookBit(LookPart::CarLights),
         {}},
        {"buslights,people,cars,sky,display",
         lookBit(LookPart::BusLights) | lookBit(LookPart::People) | lookBit(LookPart::Cars) |
             lookBit(LookPart::Sky) | lookBit(LookPart::Display),
         {}},
        {"shadow,base,sky", lookBit(LookPart::Sky), {"shadow", "base"}},
        {"reflections,splashes,sparks,baked,spray",
         lookBit(LookPart::Reflections) | lookBit(LookPart::Splashes) | lookBit(LookPart::Sparks) |
             lookBit(LookPart::BakedCity) | lookBit(LookPart::Spray),
         {}},
        {"sparksx,spark", 0, {"sparksx", "spark"}},  // whole names only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const LookSwitches switches = parseLookOff(c.list);
        EXPECT_EQ(switches.off, c.off);
        EXPECT_EQ(switches.unknown, c.unknown);
    }
    // Every name the help lists is one the switch takes.
    const LookSwitches all = parseLookOff(lookPartNames());
    EXPECT_TRUE(all.unknown.empty());
    // The base part has to stay on even when every listed name is switched off.
    EXPECT_EQ(all.off & lookBit(LookPart::Base), 0u);
}

TEST(LookPartTest, APartSwitchedOffLeavesTheFrameAndTheRestStays) {
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              SceneObject& car = e.createObject("car");
              car.addComponent<MeshShape>(ShapeKind::Box, Vec3(2), Color{});
              car.addComponent<BlobShadow>(2.0f, 4.0f);
              // The light hangs on a child while only the car itself is marked, so the empty light
              // table below shows that the mark reaches down to children.
              car.addChild("beam").addComponent<LightSource>(LightKind::Point, Color{}, 10.0f);
              markLookPart(car, LookPart::Cars);
              SceneObject& house = e.createObject("house");
              house.setLocalPosition({5, 0, 0});
              house.addComponent<MeshShape>(ShapeKind::Box, Vec3(2), Color{});
          }}});
    engine->startScene(0);
    const ShapeBatches::View view{Vec3(0, 2, -20), Vec3(0, 0, 1), 500, ViewFrustum(), 0.0f};
    // The pass with nothing off proves that the car's box, light and shadow are there to lose.
    for (const LookParts off : {LookParts{0}, lookBit(LookPart::Cars)}) {
        SCOPED_TRACE(off);
        LightPicker lights;
        lights.hideParts(off);
        lights.pick(*engine, view.eye, 500);
        ShapeBatches batches;
        batches.hideParts(off);
        // The batches take the lights already picked, so the pick comes first, and each hideParts
        // comes before the pick or gather it filters.
        batches.gather(*engine, view, lights);
        BlobShadows shadows;
        shadows.hideParts(off);
        shadows.gather(*engine, view.eye, view.forward, 500);
        EXPECT_EQ(batches.instanceCount(), off ? 1u : 2u);  // the house always
        EXPECT_EQ(lights.table().size(), off ? 0u : 1u);
        // Only the car carries a blob shadow, so none is left without it.
        EXPECT_EQ(shadows.instances().size(), off ? 0u : 1u);
    }
}

}  // namespace
}  // namespace owl
