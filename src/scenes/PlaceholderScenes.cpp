#include "scenes/PlaceholderScenes.h"

#include <string>

#include "platform/Animator.h"
#include "ads/AdsController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/LightSource.h"
#include "platform/MeshShape.h"
#include "platform/RainArea.h"
#include "platform/RectLayout.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "scenes/DemoCruise.h"
#include "scenes/AdsConfig.h"
#include "shell/Prefs.h"

namespace owl {

namespace {

SceneObject& shape(SceneObject& parent, const std::string& name, ShapeKind kind, Vec3 position,
                   Vec3 size, Color color) {
    SceneObject& object = parent.addChild(name);
    object.setLocalPosition(position);
    object.addComponent<MeshShape>(kind, size, color);
    return object;
}

// A stretch of night street: wet road, pavements, lit facades on both sides, a skyline behind
// them and sodium lamps every 24 m.
void buildStreet(Engine& engine) {
    SceneObject& city = engine.createObject("city");
    shape(city, "ground", ShapeKind::Plane, {0, -0.02f, 150}, {600, 0, 600},
          {0.05f, 0.05f, 0.06f, 1});
    SceneObject& road = shape(city, "road", ShapeKind::Plane, {0, 0, 130}, {12, 0, 320},
                              {0.16f, 0.16f, 0.18f, 1});
    road.getComponent<MeshShape>()->wetRoad = true;
    for (int side = -1; side <= 1; side += 2) {
        SceneObject& kerb = shape(city, "pavement" + std::to_string(side), ShapeKind::Box,
                                  {side * 8.0f, 0.1f, 130}, {4, 0.2f, 320}, {0.3f, 0.3f, 0.32f, 1});
        kerb.getComponent<MeshShape>()->wetRoad = true;
    }
    for (int i = 0; i < 30; ++i)
        shape(city, "laneMark" + std::to_string(i), ShapeKind::Plane, {0, 0.01f, i * 10.0f},
              {0.25f, 0, 4}, {0.75f, 0.7f, 0.5f, 1});

    unsigned seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    const Color facades[] = {{0.20f, 0.19f, 0.22f, 1}, {0.24f, 0.20f, 0.17f, 1},
                             {0.16f, 0.18f, 0.21f, 1}, {0.26f, 0.24f, 0.24f, 1}};
    int n = 0;
    for (int side = -1; side <= 1; side += 2) {
        for (float z = -20; z < 300; z += 16) {
            const float width = next(10, 14), depth = next(12, 18), height = next(10, 42);
            SceneObject& b =
                shape(city, "building" + std::to_string(n), ShapeKind::Box,
                      {side * (10.5f + depth * 0.5f), height * 0.5f, z}, {depth, height, width},
                      facades[n % 4]);
            b.getComponent<MeshShape>()->litWindows = true;
            ++n;
        }
        for (float z = -40; z < 360; z += 24) {
            const float height = next(30, 90);
            SceneObject& b = shape(city, "tower" + std::to_string(n), ShapeKind::Box,
                                   {side * next(45, 90), height * 0.5f, z}, {18, height, 18},
                                   facades[(n + 1) % 4]);
            b.getComponent<MeshShape>()->litWindows = true;
            ++n;
        }
    }
    int lamp = 0;
    for (float z = 0; z < 290; z += 24, ++lamp) {
        const float x = (lamp % 2 ? 1.0f : -1.0f) * 6.8f;
        SceneObject& post = shape(city, "lamp" + std::to_string(lamp), ShapeKind::Cylinder,
                                  {x, 3.0f, z}, {0.18f, 6.0f, 0.18f}, {0.12f, 0.12f, 0.13f, 1});
        SceneObject& head = shape(post, "head", ShapeKind::Sphere, {-x * 0.12f, 3.0f, 0},
                                  {0.7f, 0.35f, 0.7f}, {0.9f, 0.7f, 0.4f, 1});
        head.getComponent<MeshShape>()->emissive = {1.6f, 1.05f, 0.5f, 1};
        head.addComponent<LightSource>(LightKind::Point, Color{1.0f, 0.68f, 0.32f, 1}, 16.0f, 1.6f);
    }
}

// A bus-sized box with a lit interior, headlights and the camera that follows it.
SceneObject& buildBus(Engine& engine, bool cruising) {
    SceneObject& bus = engine.createObject("bus");
    bus.setTag("Player");
    bus.setLocalPosition({-2.8f, 0, 20});
    bus.addComponent<MeshShape>(ShapeKind::Box, Vec3(2.6f, 2.9f, 12), Color{0.78f, 0.52f, 0.08f, 1})
        .offset = {0, 1.85f, 0};
    SceneObject& windows = shape(bus, "windows", ShapeKind::Box, {0, 2.4f, 0.3f}, {2.66f, 1.0f, 10.4f},
                                 {0.1f, 0.1f, 0.1f, 1});
    windows.getComponent<MeshShape>()->emissive = {0.95f, 0.9f, 0.7f, 1};
    SceneObject& sign = shape(bus, "destination", ShapeKind::Box, {0, 3.05f, 6.01f}, {2.0f, 0.35f, 0.05f},
                              {0, 0, 0, 1});
    sign.getComponent<MeshShape>()->emissive = {1.4f, 0.55f, 0.05f, 1};
    for (int i = 0; i < 4; ++i) {
        SceneObject& wheel = shape(bus, "wheel" + std::to_string(i), ShapeKind::Cylinder,
                                   {i % 2 ? 1.2f : -1.2f, 0.5f, i < 2 ? 4.0f : -3.8f}, {1.0f, 0.35f, 1.0f},
                                   {0.04f, 0.04f, 0.04f, 1});
        wheel.setLocalRotation(eulerDegrees(0, 0, 90));
    }
    for (int side = -1; side <= 1; side += 2) {
        SceneObject& lamp = shape(bus, side < 0 ? "headlightLeft" : "headlightRight", ShapeKind::Box,
                                  {side * 0.95f, 0.9f, 6.02f}, {0.4f, 0.22f, 0.05f}, {1, 1, 1, 1});
        lamp.getComponent<MeshShape>()->emissive = {2.0f, 2.0f, 1.8f, 1};
        lamp.setLocalRotation(eulerDegrees(6, 0, 0));
        LightSource& beam = lamp.addComponent<LightSource>(LightKind::Spot, Color{1, 0.95f, 0.85f, 1},
                                                            34.0f, 2.2f);
        beam.spotAngle = 55.0f;
        SceneObject& tail = shape(bus, side < 0 ? "tailLeft" : "tailRight", ShapeKind::Box,
                                  {side * 1.05f, 1.0f, -6.02f}, {0.3f, 0.3f, 0.05f}, {0.3f, 0, 0, 1});
        tail.getComponent<MeshShape>()->emissive = {1.4f, 0.05f, 0.05f, 1};
    }
    if (cruising) bus.addComponent<DemoCruise>();
    return bus;
}

void addCamera(SceneObject& parent, Vec3 position, Vec3 euler) {
    SceneObject& eye = parent.addChild("camera");
    eye.setLocalPosition(position);
    eye.setLocalRotation(eulerDegrees(euler.x, euler.y, euler.z));
    eye.addComponent<Camera>();
}

SceneObject& label(SceneObject& parent, const std::string& name, const std::string& text,
                   float size, Vec2 anchor, Vec2 offset, Vec2 box) {
    SceneObject& object = parent.addChild(name);
    object.addComponent<Text>(text).fontSize = size;
    object.addComponent<RectLayout>(anchor, offset, box);
    return object;
}

void buttonLabel(SceneObject& button, const std::string& text) {
    button.addChild("label").addComponent<Text>(text).fontSize = 44;
}

void addAdsController(Engine& engine, const AdsConfig& ads) {
    auto& controller = engine.createObject("AdsController").addComponent<AdsController>();
    controller.adIds = ads.adIds;
    controller.showDebugs = ads.showDebugs;
}

void buildPlaceholder(Engine& engine, int index, const char* title, const AdsConfig& ads) {
    addAdsController(engine, ads);
    buildStreet(engine);
    SceneObject& bus = buildBus(engine, index == 2);
    if (index == 2) {
        addCamera(bus, {0, 5.2f, -15}, {13, 0, 0});
        engine.createObject("rainEffect").addComponent<RainArea>();
    } else {
        SceneObject& stand = engine.createObject("viewpoint");
        addCamera(stand, {3.5f, 2.2f, 0}, {-4, -8, 0});
    }

    SceneObject& canvas = engine.createObject("Canvas");
    if (index == 0) canvas.addComponent<Prefs>();
    SceneObject& heading = label(canvas, "title", title, index == 2 ? 56 : 120,
                                 Vec2(0.5f, index == 2 ? 0.93f : 0.78f), Vec2(0, 0),
                                 Vec2(1200, 160));
    heading.getComponent<Text>()->color = {1.0f, 0.86f, 0.55f, 1};
    if (index == 0)
        label(canvas, "subtitle", "the last bus runs all night", 44, Vec2(0.5f, 0.68f), Vec2(0, 0),
              Vec2(1200, 80));

    static const char* const kTargets[] = {"SPLASH", "MENU", "DRIVE"};
    for (int target = 0; target < 3; ++target) {
        if (target == index) continue;
        SceneObject& button = canvas.addChild("loadScene" + std::to_string(target));
        Engine* e = &engine;
        button.addComponent<Button>("LoadSceneButton", [e, target] { e->loadScene(target); },
                                    target);
        const Vec2 anchor = index == 2 ? Vec2(0.08f, 0.93f - 0.09f * target) : Vec2(0.5f, 0.5f);
        const Vec2 size = index == 2 ? Vec2(260, 80) : Vec2(400, 90);
        button.addComponent<RectLayout>(anchor, Vec2(0, index == 2 ? 0.0f : -120.0f * target), size);
        buttonLabel(button, kTargets[target]);
    }
    SceneObject& quit = canvas.addChild("quitButton");
    Engine* e = &engine;
    quit.addComponent<Button>("ExitGame", [e] { e->app().quit(); });
    quit.addComponent<RectLayout>(Vec2(1.0f, 1.0f), Vec2(-110, -70), Vec2(160, 80));
    quit.addComponent<Image>(Color{0.55f, 0.12f, 0.1f, 0.9f});
    buttonLabel(quit, "QUIT");

    if (index == 1) {
        // A panel that slides in, with the widgets the real menu is made of.
        SceneObject& panel = canvas.addChild("settingsPanel");
        panel.addComponent<RectLayout>(Vec2(0.82f, 0.45f), Vec2(0, 0), Vec2(560, 520));
        panel.addComponent<Image>(Color{0.03f, 0.05f, 0.1f, 0.82f});
        label(panel, "heading", "SETTINGS", 48, Vec2(0.5f, 0.88f), Vec2(0, 0), Vec2(500, 70));
        label(panel, "musicLabel", "Music", 34, Vec2(0.5f, 0.68f), Vec2(0, 0), Vec2(460, 50))
            .getComponent<Text>()->align = Text::Align::Left;
        SceneObject& music = panel.addChild("musicSlider");
        music.addComponent<Slider>(0.0f, 1.0f, 0.7f);
        music.addComponent<RectLayout>(Vec2(0.5f, 0.58f), Vec2(0, 0), Vec2(460, 50));
        label(panel, "soundLabel", "Sound", 34, Vec2(0.5f, 0.44f), Vec2(0, 0), Vec2(460, 50))
            .getComponent<Text>()->align = Text::Align::Left;
        SceneObject& sound = panel.addChild("soundSlider");
        sound.addComponent<Slider>(0.0f, 1.0f, 0.4f);
        sound.addComponent<RectLayout>(Vec2(0.5f, 0.34f), Vec2(0, 0), Vec2(460, 50));
        SceneObject& locked = panel.addChild("lockedButton");
        locked.addComponent<Button>().setInteractable(false);
        locked.addComponent<RectLayout>(Vec2(0.5f, 0.13f), Vec2(0, 0), Vec2(360, 80));
        buttonLabel(locked, "LOCKED");
        panel.addComponent<Animator>().play("Menu On");
    }
    if (index == 2) {
        SceneObject& gauge = canvas.addChild("hitsBar");
        gauge.addComponent<RectLayout>(Vec2(0.5f, 0.84f), Vec2(0, 0), Vec2(520, 34));
        gauge.addComponent<Image>(Color{0.1f, 0.1f, 0.12f, 0.75f});
        SceneObject& fill = gauge.addChild("fill");
        fill.addComponent<RectLayout>(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(510, 24));
        fill.addComponent<Image>(Color{0.3f, 0.85f, 0.4f, 1}).setFillAmount(0.75f);
        label(canvas, "hitsText", "75%", 36, Vec2(0.5f, 0.79f), Vec2(0, 0), Vec2(300, 50));
    }
}

}  // namespace

void addPlaceholderScenes(SceneRegistry& registry, const AdsConfig& ads) {
    registry.add(2, [ads](Engine& e) { buildPlaceholder(e, 2, "DRIVING", ads); });
}

}  // namespace owl
