// Every title, text, button and slider of the menus and of the driving scene's panels stays
// clear of the banner the game shows over that panel (the small one at the top centre, the
// large one where the ad settings put it), in a 16:9 and in a 4:3 window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adnetworks/AdOverlay.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/AnimatorStates.h"
#include "support/ShippedGame.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace owl {
namespace {

enum class Banner { Small, Large };

struct Panel {
    const char* path;
    Banner banner;
};

std::unique_ptr<Engine> gameWithTheShippedMenus() {
    static const auto levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    static const auto ads = AdsConfig::load(AdsConfig::defaultPath());
    static const auto ui = UiLayoutFile::load(UiLayoutFile::defaultPath());
    EngineConfig config;
    config.scenes = gameScenes(ads.config, ui.layout, levels);
    auto engine = std::make_unique<Engine>(std::move(config));
    registerGameServices(*engine, {});
    PhysicsWorld::install(*engine);
    return engine;
}

std::vector<UiRect> bannersOver(Banner banner, int width, int height) {
    static const auto ads = AdsConfig::load(AdsConfig::defaultPath());
    AdsOnScreen shown;
    if (banner == Banner::Small)
        shown.nimboBanner = true;
    else
        shown.admobBanner = ads.config.adIds->largeBannerPosition;
    std::vector<UiRect> rects;
    for (const AdBox& box : AdOverlay::layout(shown, width, height)) rects.push_back(box.rect);
    return rects;
}

bool overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Shows `panel` alone among `panels` and checks what the player reads or presses on it.
void checkClear(Engine& engine, const std::vector<Panel>& panels, const Panel& panel) {
    for (const Panel& other : panels) engine.findPath(other.path)->setActive(false);
    SceneObject* shown = engine.findPath(panel.path);
    ASSERT_NE(shown, nullptr) << panel.path;
    shown->setActive(true);
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1440, 1080}}) {
        SCOPED_TRACE(std::string(panel.path) + " at " + std::to_string(width) + "x" +
                     std::to_string(height));
        const std::vector<UiRect> banners = bannersOver(panel.banner, width, height);
        ASSERT_FALSE(banners.empty());
        int checked = 0;
        for (const UiElement& e :
             UiLayout::layout(engine, width, height, animState::panelSlide())) {
            const SceneObject& object = *e.object;
            const std::string path = object.path();
            if (path.rfind(std::string(panel.path) + "/", 0) != 0) continue;
            if (!object.getComponent<Text>() && !object.getComponent<Button>() &&
                !object.getComponent<Slider>())
                continue;
            ++checked;
            for (const UiRect& banner : banners)
                EXPECT_FALSE(overlaps(e.rect, banner)) << path << " lies under the banner";
        }
        EXPECT_GT(checked, 1);
    }
}

TEST(PanelBannerTest, TheMenusTitlesAndButtonsStayClearOfTheirBanners) {
    auto engine = gameWithTheShippedMenus();
    engine->startScene(1);
    for (int i = 0; i < 60; ++i) engine->frame();
    // The small banner stays over the menus; the settings and exit panels swap it for the
    // large one.
    const std::vector<Panel> panels = {
        {"mainMenu", Banner::Small},         {"levelsMenu", Banner::Small},
        {"garageMenu", Banner::Small},       {"storeMenu", Banner::Small},
        {"connectivityMenu", Banner::Small}, {"settingsMenu", Banner::Large},
        {"exitMenu", Banner::Large},
    };
    for (const Panel& panel : panels) checkClear(*engine, panels, panel);
}

TEST(PanelBannerTest, TheDrivingPanelsStayClearOfTheLargeBanner) {
    auto engine = gameWithTheShippedMenus();
    engine->startScene(2);
    for (int i = 0; i < 60; ++i) engine->frame();
    const std::vector<Panel> panels = {
        {"Canvas/pauseMenu", Banner::Large},
        {"Canvas/winMenu", Banner::Large},
        {"Canvas/failMenu", Banner::Large},
    };
    for (const Panel& panel : panels) checkClear(*engine, panels, panel);
}

}  // namespace
}  // namespace owl
