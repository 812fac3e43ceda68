// A window that draws only what changed, on a virtual display: a still UI is drawn once and then
// left on screen, while a changed text, an event from the player or a camera on the scene draws
// the frame again; and every picture drawn reaches the screen whole, its UI over its scene.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "adnetworks/AdNetworks.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "desktop/DesktopDevices.h"
#include "platform/desktop/ShownPixels.h"
#include "render/Camera.h"
#include "ui/RectLayout.h"
#include "ui/Text.h"

namespace owl {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct StillMenu : ::testing::Test {
    void SetUp() override {
        EngineConfig config;
        config.scenes.add(0, [this](Engine& e) {
            SceneObject& title = e.createObject("title");
            title.addComponent<RectLayout>(Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(800.0f, 200.0f));
            text = &title.addComponent<Text>("OWL ROUTE");
            SceneObject& view = e.createObject("camera");
            view.setActive(false);
            view.addComponent<Camera>();
            camera = &view;
        });
        engine.emplace(std::move(config));
        // The window draws the ads on screen over the UI: none here.
        AdNetworkSettings ads;
        ads.backend = AdBackend::Scripted;
        engine->emplaceService<AdNetworks>(FrameStage::AfterStarts, engine->trace(), engine->app(),
                                           ads, 1);
        engine->startScene(0);
        devices.emplace(*engine, desktop::DesktopSettings{640,
                                                          360,
                                                          false,
                                                          false,
                                                          "Owl Route "
                                                          "redraw test",
                                                          kFont,
                                                          {}});
        if (!devices->open()) GTEST_SKIP() << "no window: " << devices->error();
        // The window's own opening events (shown, exposed, focus) each draw it once more.
        for (int i = 0; i < 60 && frame(); ++i) {
        }
    }
    void TearDown() override {
        devices.reset();
        engine.reset();
    }
    // One frame as the desktop runs it; true when it drew a new picture.
    bool frame(bool mustDraw = false) {
        (void)devices->poll();
        engine->frame(1.0 / 60.0);
        const bool drawn = devices->draw(1.0f, mustDraw);
        if (drawn) devices->endPicture();
        return drawn;
    }
    // The white pixels of the title's letters on screen now.
    static int titlePixelsOnScreen() { return test::whitePixelsShown(640, 360); }
    int framesDrawnOf(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) drawn += frame() ? 1 : 0;
        return drawn;
    }

    std::optional<Engine> engine;
    std::optional<desktop::DesktopDevices> devices;
    Text* text = nullptr;
    SceneObject* camera = nullptr;
};

TEST_F(StillMenu, IsDrawnOnceAndThenLeftOnScreenUntilSomethingChanges) {
    EXPECT_EQ(framesDrawnOf(60), 0) << "a second of a still UI draws nothing new";

    text->setText("OWL ROUTE!");
    EXPECT_TRUE(frame()) << "a changed text";
    EXPECT_EQ(framesDrawnOf(30), 0);

    text->setText("OWL ROUTE!");
    EXPECT_FALSE(frame()) << "the same text again changes nothing";

    EXPECT_TRUE(frame(true)) << "a picture to be saved is drawn anyway";
    EXPECT_FALSE(frame());
}

TEST_F(StillMenu, AnEventFromThePlayerDrawsTheFrameOnce) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 10;
    SDL_PushEvent(&motion);
    EXPECT_TRUE(frame());
    EXPECT_EQ(framesDrawnOf(30), 0);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
}

TEST_F(StillMenu, ACameraOnTheSceneDrawsEveryFrameAndOnceMoreWhenItGoes) {
    camera->setActive(true);
    EXPECT_EQ(framesDrawnOf(30), 30);
    camera->setActive(false);
    EXPECT_TRUE(frame()) << "the scene is cleared away";
    EXPECT_EQ(framesDrawnOf(30), 0);
}

TEST_F(StillMenu, EveryPictureReachesTheScreenWithItsOwnUiOverItsScene) {
    // The picture of a frame is finished and shown while the next frame is drawn, or at once
    // when that frame has nothing new to draw.
    ASSERT_GT(titlePixelsOnScreen(), 50) << "the title as the window opened";
    text->setText("");
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    EXPECT_EQ(titlePixelsOnScreen(), 0) << "the picture without the title is on screen";

    camera->setActive(true);
    text->setText("OWL ROUTE");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame());
    EXPECT_GT(titlePixelsOnScreen(), 50) << "the title over the scene, each frame drawn anew";
    text->setText("");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame());
    EXPECT_EQ(titlePixelsOnScreen(), 0);
}

}  // namespace
}  // namespace owl
