/*
 * Creates the ghost bus, hands it its path and, if the HUD's top bar is found, gives it a hidden
 * text line as its readout.
 */
#include "scenes/GhostBusSpawn.h"

#include "core/Color.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "ui/RectLayout.h"
#include "ui/Text.h"

namespace owl {

void spawnGhostBus(Engine& engine, GhostPath path) {
    SceneObject& ghost = engine.createObject("ghostBus");
    GhostBus& bus = ghost.addComponent<GhostBus>();
    bus.path = std::move(path);
    // Without the top bar the ghost still has its path, and its readout is left as constructed.
    if (SceneObject* top = engine.findPath("Canvas/topUI")) {
        SceneObject& line = top->addChild("ghostTimeText");
        line.addComponent<RectLayout>(Vec2(0.5f, 0.0f), Vec2(0, -200), Vec2(1000, 60));
        Text& text = line.addComponent<Text>(std::string());
        text.fontSize = 40;
        text.color = Color{0.35f, 0.85f, 1.0f, 1};
        line.setActive(false);
        bus.readout = &text;
    }
}

}  // namespace owl
