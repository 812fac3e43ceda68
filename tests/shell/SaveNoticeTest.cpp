// The notice in the menu and in the driving scene shows while the disk refuses the game's writes
// and goes as soon as they are saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/Trace.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/CityPlan.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"
#include "shell/SaveNotice.h"
#include "store/PreferenceStore.h"
#include "support/RefusingPrefBackend.h"
#include "support/TraceQuery.h"
#include "ui/Text.h"

namespace owl {
namespace {

using test::RefusingPrefBackend;

TEST(SaveNoticeTest, ShowsWhileProgressIsNotSavedInTheMenuAndOnTheRoad) {
    // Loaded once and shared by the engines of both passes; being const, it can't carry changes
    // from one scene to the next.
    static const auto levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    for (const int scene : {1, 2}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        // The backend is moved into the engine's services below. This shared record is what lets
        // the test still switch refusal on and off and read what reached the disk.
        auto disk = std::make_shared<RefusingPrefBackend::Record>();
        EngineConfig config;
        config.scenes =
            gameScenes(AdsConfig{}, UiLayoutFile::load(UiLayoutFile::defaultPath()).layout, levels);
        Engine engine(std::move(config));
        registerGameServices(engine, {std::make_unique<RefusingPrefBackend>(disk), {}, 1});
        PhysicsWorld::install(engine);
        test::ParsedTrace lines;
        // Set before the scene starts, or the line that first hides the notice would be missed and
        // the lists below would lack their leading false.
        engine.trace().setListener([&](const std::string& line) { lines.add(line); });
        ASSERT_TRUE(engine.startScene(scene));
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) engine.frame();
        };
        // Gives every change of the notice's active state so far, not just the current one. The
        // expected lists therefore grow from {false} to {false, true} to {false, true, false}.
        auto shown = [&] {
            return lines.of("active").where("object", "SaveNotice/saveNotice").values("value");
        };
        frames(60);
        EXPECT_EQ(shown(), (std::vector<test::Json>{false}));  // hidden from the start

        // Refusal has to be on before the value is set, so that the write fails and the notice
        // appears within the single frame that follows.
        disk->refusing = true;
        PreferenceStore::of(engine).setFloat("SFXVolume", 0.5f);
        frames(1);
        EXPECT_EQ(shown(), (std::vector<test::Json>{false, true}));
        SceneObject* notice = engine.find("saveNotice");
        ASSERT_NE(notice, nullptr);
        const auto* text = notice->getComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), SaveNotice::kText);
        // The size staying at 2 also shows that the notice doesn't flicker off and on with each
        // failed retry.
        frames(60 * 5);  // still refused after several retries: still shown
        EXPECT_EQ(shown().size(), 2u);

        // The value isn't set again, so the 0.5 found on the disk below can only be the one the
        // store kept from the refused write.
        disk->refusing = false;
        frames(60 * 10);  // the next timed retry writes it
        EXPECT_EQ(shown(), (std::vector<test::Json>{false, true, false}));
        // Reads the disk's record directly: the notice going away alone wouldn't prove that the
        // value was written.
        EXPECT_EQ(disk->disk.read("SFXVolume"), PrefValue(0.5f));
    }
}

}  // namespace
}  // namespace owl
