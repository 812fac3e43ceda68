// The bus's destination display: the text each level and the garage show, and the lamps lit on
// the front, side and rear panels, inside the bus's width, facing out, and in a window only.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "driving/DestinationDisplay.h"
#include "driving/GameplayManager.h"
#include "driving/LedFont.h"
#include "physics/VehicleController.h"
#include "render/MeshShape.h"
#include "scenes/BusTemplates.h"
#include "store/PreferenceStore.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

TEST(DestinationDisplayTest, ARouteReadsAsItsNumberAndItsDestinationInCapitals) {
    const std::pair<std::pair<int, const char*>, const char*> cases[] = {
        {{3, "Harbour Road"}, "4  HARBOUR ROAD"},
        {{0, "CITY AVENUE"}, "1  CITY AVENUE"},
        {{14, "DEPOT"}, "15  DEPOT"},
        {{6, ""}, "7"},
    };
    for (const auto& [in, text] : cases) {
        EXPECT_EQ(DestinationDisplay::routeText(in.first, in.second), text);
        EXPECT_EQ(DestinationDisplay::routeNumber(text), std::to_string(in.first + 1));
    }
    EXPECT_EQ(DestinationDisplay::routeNumber(DestinationDisplay::kGarageText), "");
}

TEST(DestinationDisplayTest, EachGlyphsBlocksLightExactlyItsLampsOnce) {
    // 'H': two uprights and the bar between them; 'I' three pieces; a space nothing.
    EXPECT_EQ(LedFont::glyph('H').size(), 3u);
    EXPECT_EQ(LedFont::glyph('I').size(), 3u);
    EXPECT_TRUE(LedFont::glyph(' ').empty());
    EXPECT_FALSE(LedFont::has('#'));
    EXPECT_TRUE(LedFont::has('r'));
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.'/&")) {
        SCOPED_TRACE(std::string(1, c));
        std::set<std::pair<int, int>> lit;
        for (const LedFont::Block& b : LedFont::glyph(c)) {
            EXPECT_GE(b.column, 0);
            EXPECT_GE(b.row, 0);
            EXPECT_LE(b.column + b.columns, LedFont::kColumns);
            EXPECT_LE(b.row + b.rows, LedFont::kRows);
            for (int x = b.column; x < b.column + b.columns; ++x)
                for (int y = b.row; y < b.row + b.rows; ++y)
                    EXPECT_TRUE(lit.insert({x, y}).second) << "lamp lit twice at " << x << "," << y;
        }
        EXPECT_GE(lit.size(), 2u);
    }
    EXPECT_EQ(LedFont::lineColumns("4  HARBOUR ROAD"), 15 * 6 - 1);
}

struct Lamps {
    int count = 0;
    float reachX = 0;  // farthest from the bus's middle, across it
    float minZ = 1e9f, maxZ = -1e9f;
};

// The lamps of one panel in the bus's frame.
Lamps lampsOf(const SceneObject& bus, const char* panelName) {
    Lamps lamps;
    const SceneObject* panel = bus.childNamed(panelName);
    const SceneObject* lit = panel ? panel->childNamed("lamps") : nullptr;
    if (!lit) return lamps;
    const Quat turn = panel->localRotation();
    for (const auto& c : lit->components()) {
        const auto* lamp = dynamic_cast<const MeshShape*>(c.get());
        if (!lamp || lamp->size.x <= 0) continue;  // one left over from a longer text
        ++lamps.count;
        const Vec3 centre = panel->localPosition() + turn * lamp->offset;
        const Vec3 half = glm::abs(turn * lamp->size) * 0.5f;
        lamps.reachX = std::max(lamps.reachX, std::abs(centre.x) + half.x);
        lamps.minZ = std::min(lamps.minZ, centre.z - half.z);
        lamps.maxZ = std::max(lamps.maxZ, centre.z + half.z);
    }
    return lamps;
}

TEST(DestinationDisplayTest, EveryBusShowsItsRouteOnItsFrontInsideItsWidthAndNumberAtTheBack) {
    auto engine = test::makeShippedGame();
    for (SceneObject* bus : ensureBusTemplates(*engine)) {
        SCOPED_TRACE(bus->name());
        const Vec3 size = bus->getComponent<VehicleController>()->definition.size;
        auto* display = bus->getComponent<DestinationDisplay>();
        ASSERT_NE(display, nullptr);
        display->show(DestinationDisplay::routeText(3, "HARBOUR ROAD"));
        const Lamps front = lampsOf(*bus, "destinationFront");
        const Lamps side = lampsOf(*bus, "destinationSide");
        const Lamps rear = lampsOf(*bus, "destinationRear");
        // "4" and "HARBOUR ROAD": at least one block a lit lamp row of each glyph.
        EXPECT_GE(front.count, 30);
        EXPECT_EQ(side.count, front.count);
        EXPECT_EQ(rear.count, static_cast<int>(LedFont::line("4").size()));
        // On the front face, just proud of it, and no wider than the bus.
        EXPECT_GT(front.minZ, size.z * 0.5f);
        EXPECT_LT(front.maxZ, size.z * 0.5f + 0.1f);
        EXPECT_LT(front.reachX, size.x * 0.5f);
        EXPECT_LT(rear.maxZ, -size.z * 0.5f);
        EXPECT_GT(rear.minZ, -size.z * 0.5f - 0.1f);
        // The side board stands out on the door's side, not past the mirrors.
        EXPECT_GT(side.reachX, size.x * 0.5f);
        EXPECT_LT(side.reachX, size.x * 0.5f + 0.1f);
        // Shown again, the new text takes the old one's place.
        display->show("7");
        EXPECT_EQ(lampsOf(*bus, "destinationFront").count,
                  static_cast<int>(LedFont::line("7").size()));
    }
}

TEST(DestinationDisplayTest, TheBusOnALevelShowsThatLevelsRouteAndAHeadlessRunLightsNothing) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        auto engine = test::makeShippedGame(window);
        PreferenceStore::of(*engine).setInt("SelectedLevel", 3);
        engine->startScene(2);
        engine->frame();
        const GameplayManager* manager = GameplayManager::instance;
        ASSERT_TRUE(manager && manager->spawnedBus);
        const auto* display = manager->spawnedBus->getComponent<DestinationDisplay>();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->text(), "4  HARBOUR ROAD");
        EXPECT_EQ(lampsOf(*manager->spawnedBus, "destinationFront").count > 0, window);
    }
}

}  // namespace
}  // namespace owl
