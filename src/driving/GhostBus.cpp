/*
 * Replays a recorded path as a glowing outline. Each frame takes the driven time from the HUD,
 * places the object at the pose interpolated for that time, and compares newly passed checkpoints
 * with the recorded times. The outline copies the player's bus, so building it waits until
 * GameplayManager has spawned one. The ghost moves only as the HUD's time does, while the readout
 * is hidden by a countdown in frame time.
 */
#include "driving/GhostBus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/Color.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/DrivingHud.h"
#include "driving/GameplayManager.h"
#include "physics/BoxCollider.h"
#include "render/MeshShape.h"
#include "ui/Text.h"

namespace owl {

namespace {

// A pale glow with a dark body: the outline reads as light in the night, not as a solid bus.
constexpr Color kGhostColor{0.05f, 0.12f, 0.16f, 1.0f};
constexpr Color kGhostGlow{0.35f, 0.85f, 1.0f, 1.0f};
constexpr float kEdge = 0.12f;

// A checkpoint counts as passed once it is inactive. The result -1 means no checkpoint list was
// found, as distinct from 0 for none passed yet.
int passedCheckpoints() {
    GameplayManager* manager = GameplayManager::instance;
    const SceneObject* level = manager ? manager->currentLevelObject() : nullptr;
    const SceneObject* checkpoints = level ? level->childNamed("checkpoints") : nullptr;
    if (!checkpoints) return -1;
    int passed = 0;
    for (const auto& checkpoint : checkpoints->children())
        if (!checkpoint->activeSelf()) ++passed;
    return passed;
}

// Takes the first HUD visited; with no HUD the time is 0, which keeps the ghost at its start.
float drivenSeconds(const Engine& engine) {
    float driven = 0;
    bool found = false;
    engine.forEach<DrivingHud>([&](const DrivingHud& hud) {
        if (!found) driven = hud.drivenSeconds();
        found = true;
    });
    return driven;
}

}  // namespace

std::string GhostBus::readoutLine(float seconds) {
    // Differences that would round to 0.0 get their own wording. For example, 1.24 reads "1.2 S
    // BEHIND YOUR BEST" and -1.24 reads "1.2 S AHEAD OF YOUR BEST".
    if (std::fabs(seconds) < 0.05f) return "LEVEL WITH YOUR BEST";
    char line[64];
    std::snprintf(line, sizeof line, "%.1f S %s YOUR BEST", std::fabs(seconds),
                  seconds > 0 ? "BEHIND" : "AHEAD OF");
    return line;
}

GhostPath::Pose GhostBus::poseAt(const GhostPath& path, float driven) {
    // An empty path gives the zero pose; without this return, size() - 1 would wrap round to a
    // huge index.
    if (path.poses.empty()) return {};
    const float at = std::max(0.0f, driven) * static_cast<float>(path.perSecond);
    const std::size_t last = path.poses.size() - 1;
    // At 10 poses a second, 2.37 seconds gives at = 23.7, so i = 23, j = 24 and t = 0.7. Past the
    // end both indexes are the last pose, and the ghost stays there.
    const std::size_t i = std::min(static_cast<std::size_t>(at), last);
    const std::size_t j = std::min(i + 1, last);
    const float t = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
    const GhostPath::Pose& a = path.poses[i];
    const GhostPath::Pose& b = path.poses[j];
    float turn = b.yaw - a.yaw;  // the short way round
    // From yaw 3.0 to -3.0 the plain difference is -6.0; adding a full turn makes it about 0.28,
    // so the ghost does not spin almost all the way round.
    if (turn > std::numbers::pi_v<float>) turn -= 2 * std::numbers::pi_v<float>;
    if (turn < -std::numbers::pi_v<float>) turn += 2 * std::numbers::pi_v<float>;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.yaw + turn * t};
}

void GhostBus::buildOutline() {
    GameplayManager* manager = GameplayManager::instance;
    SceneObject* bus = manager ? manager->spawnedBus.get() : nullptr;
    if (!bus) return;
    // Set only once a bus exists, so onFrame keeps trying until then and builds the outline a
    // single time.
    built_ = true;
    // The player's bus's own box, drawn as its twelve edges and a belt of glowing windows.
    Vec3 size{2.6f, 3.2f, 12.0f}, centre{0.0f, 1.6f, 0.0f};
    if (const auto* body = bus->getComponentInChildren<BoxCollider>()) {
        size = body->size;
        centre = body->centre;
    }
    const Vec3 h = size * 0.5f;
    const auto edge = [&](const char* name, Vec3 at, Vec3 extent) {
        SceneObject& child = object().addChild(name);
        child.setLocalPosition(centre + at);
        MeshShape& shape = child.addComponent<MeshShape>(ShapeKind::Box, extent, kGhostColor);
        shape.emissive = kGhostGlow;
    };
    for (const float y : {-h.y, h.y})
        for (const float x : {-h.x, h.x}) edge("edge", {x, y, 0}, {kEdge, kEdge, size.z});
    for (const float y : {-h.y, h.y})
        for (const float z : {-h.z, h.z}) edge("edge", {0, y, z}, {size.x, kEdge, kEdge});
    for (const float x : {-h.x, h.x})
        for (const float z : {-h.z, h.z}) edge("edge", {x, 0, z}, {kEdge, size.y, kEdge});
    // With the default box, h.y is 1.6, so the belt is centred 0.56 above the middle and is 0.96
    // tall, on both long sides.
    for (const float x : {-h.x, h.x})
        edge("windows", {x, h.y * 0.35f, 0}, {kEdge, size.y * 0.3f, size.z * 0.9f});
}

void GhostBus::watchCheckpoints(float driven) {
    const int passed = passedCheckpoints();
    // The first count found is only a starting point, so checkpoints already inactive by then
    // cause no readout.
    if (passed_ < 0) {
        passed_ = passed;
        return;
    }
    // The third checkpoint passed is compared with entry 2. If two are passed between frames, only
    // the later one is reported, and a checkpoint without a recorded time shows nothing.
    if (passed > passed_ && passed <= static_cast<int>(path.checkpointTimes.size()) && readout) {
        readout->setText(readoutLine(driven - path.checkpointTimes[passed - 1]));
        readout->object().setActive(true);
        readoutLeft_ = kReadoutSeconds;
    }
    // The count never goes down, so a checkpoint that becomes active again, or a list that cannot
    // be found, does not lead to a repeated readout.
    passed_ = std::max(passed_, passed);
}

void GhostBus::onFrame() {
    if (!built_) buildOutline();
    const float driven = drivenSeconds(engine());
    const GhostPath::Pose pose = poseAt(path, driven);
    object().setWorldPose({pose.x, pose.y, pose.z}, glm::angleAxis(pose.yaw, Vec3(0, 1, 0)));
    watchCheckpoints(driven);
    // The countdown runs inside the condition and only while time is left, so the readout is
    // hidden once, on the frame where it reaches zero.
    if (readoutLeft_ > 0 && (readoutLeft_ -= engine().time().deltaTime()) <= 0 && readout)
        readout->object().setActive(false);
}

}  // namespace owl
