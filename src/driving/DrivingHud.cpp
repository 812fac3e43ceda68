/*
 * Polls the game each frame and turns what it finds into HUD state. The watchers compare the hits
 * left and the checkpoints passed with the last frame's values, and a change starts countdowns
 * that the rest of `onFrame` runs down. The watchers therefore come first: a passed checkpoint
 * also zeroes the readout wait, so the guidance text follows in the same frame. The arrow, map and
 * steering wheel are updated every frame, while the two text readouts wait for their interval. A
 * missing widget, bus or manager skips just the work that needs it.
 */
#include "driving/DrivingHud.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/Bus.h"
#include "driving/BusStop.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"
#include "render/Camera.h"
#include "render/ChaseCamera.h"
#include "ui/Icon.h"
#include "ui/Image.h"
#include "ui/RouteMap.h"
#include "ui/SteeringWheel.h"
#include "ui/Text.h"

namespace owl {

namespace {

// The readouts change twice a second, so a glance at them is steady (and the trace short).
constexpr float kReadoutSeconds = 0.5f;
constexpr float kMessageSeconds = 2.0f;
constexpr float kFlashSeconds = 0.35f;
constexpr float kPulseSeconds = 0.6f;
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeReach = 0.3f;  // metres
constexpr Color kFlashColor{0.95f, 0.1f, 0.05f, 0.55f};
// The pulse ends by writing this colour, whatever the gauge had before; its font size, by
// contrast, is read in `onStart` and restored.
constexpr Color kGaugeColor{1, 1, 1, 1};
constexpr Color kGaugeHitColor{1.0f, 0.35f, 0.25f, 1};
constexpr Color kGaugeIconColor{1.0f, 0.8f, 0.35f, 1};
constexpr float kPi = 3.14159265f;

// Drops the height: the result's y holds the world's z, which the bearing sums below rely on.
Vec2 ground(const Vec3& p) {
    return {p.x, p.z};
}

SceneObject* checkpointsOf(const GameplayManager& manager) {
    SceneObject* level = manager.currentLevelObject();
    return level ? level->childNamed("checkpoints") : nullptr;
}

// A checkpoint switches its own object off when the bus passes it, so the inactive children are
// the passed ones.
int passedCount(const SceneObject& checkpoints) {
    int passed = 0;
    for (const auto& checkpoint : checkpoints.children())
        if (!checkpoint->activeSelf()) ++passed;
    return passed;
}

}  // namespace

// Heading (0, 1) with a target at (30, 40) gives a distance of 50 and an angle of about 37
// degrees, so the line reads ">>", the target's name and "50 M". The heading's length does not
// matter, as it scales both arguments of `atan2` alike.
std::string DrivingHud::guidanceLine(const std::string& what, float headingX, float headingZ,
                                     float toX, float toZ) {
    const float distance = std::sqrt(toX * toX + toZ * toZ);
    // Positive to the right, as the bus steers.
    const float angle =
        std::atan2(headingZ * toX - headingX * toZ, headingX * toX + headingZ * toZ);
    const float degrees = angle * 180.0f / 3.14159265f;
    std::string mark;
    // Within a metre the bearing swings wildly, so the mark stays straight ahead. Otherwise up to
    // 20 degrees either side counts as ahead, and 135 or more as behind.
    if (distance < 1.0f || std::abs(degrees) <= 20.0f)
        mark = "^";
    else if (std::abs(degrees) >= 135.0f)
        mark = "TURN BACK";
    else if (degrees > 0)
        mark = ">>";
    else
        mark = "<<";
    // Rounded to the nearest 10 m so the text changes less often: 14 m reads 10, 15 m reads 20 and
    // anything under 5 m reads 0.
    const int metres = static_cast<int>(std::lround(distance / 10.0f)) * 10;
    return mark + "  " + what + "  " + std::to_string(metres) + " M";
}

float DrivingHud::turnDegrees(Vec2 heading, Vec2 to) {
    // A vector of almost no length has no direction, so the turn is given as none.
    if (glm::length(to) < 1e-4f || glm::length(heading) < 1e-4f) return 0.0f;
    return std::atan2(heading.y * to.x - heading.x * to.y, heading.x * to.x + heading.y * to.y) *
           180.0f / kPi;
}

Vec3 DrivingHud::shakeAt(float left, float seconds, float reach) {
    if (left <= 0 || seconds <= 0) return Vec3(0.0f);
    const float t = seconds - left;
    const float fade = left / seconds;
    return Vec3(std::sin(t * 55.0f), 0.6f * std::sin(t * 73.0f + 1.0f), 0.0f) * (reach * fade);
}

// Takes the starting values the watchers compare with, so hits and checkpoints from before the
// start raise no message or flash. The waiting passengers are counted here too, before any of them
// board.
void DrivingHud::onStart() {
    if (GameplayManager* manager = GameplayManager::instance) {
        lastRemainingHits_ = manager->remainingHits;
        if (SceneObject* checkpoints = checkpointsOf(*manager))
            lastPassed_ = passedCount(*checkpoints);
        if (manager->hitsText) gaugeFontSize_ = manager->hitsText->fontSize;
    }
    if (BusStop::instance)
        if (const SceneObject* group = BusStop::instance->object().child(0))
            waiting_ = static_cast<int>(group->childCount());
    if (checkpointMessage) checkpointMessage->object().setActive(false);
}

void DrivingHud::onFrame() {
    const float dt = engine().time().deltaTime();
    driven_ += dt;
    watchCheckpoints();
    watchHits();
    turnWheel();
    pointArrow();
    drawMap();
    shakeView(dt);
    // The countdown runs inside the condition, so the hiding happens once, on the frame that
    // crosses zero. The flash below works the same way.
    if (messageLeft_ > 0 && (messageLeft_ -= dt) <= 0 && checkpointMessage)
        checkpointMessage->object().setActive(false);
    if (flashLeft_ > 0 && (flashLeft_ -= dt) <= 0) setFlash(false);
    if (pulseLeft_ > 0) {
        // Clamped so that the last pass has exactly zero left: the sine is then 0, and the resting
        // size and colours are written back. Halfway, with 0.3 s left of 0.6, the text stands at
        // 1.35 times its size.
        pulseLeft_ = std::max(0.0f, pulseLeft_ - dt);
        if (GameplayManager* manager = GameplayManager::instance; manager && manager->hitsText) {
            // Swells and settles back over the pulse, red fading to white.
            const float t = pulseLeft_ / kPulseSeconds;
            manager->hitsText->fontSize =
                gaugeFontSize_ * (1.0f + 0.35f * std::sin(t * 3.14159265f));
            manager->hitsText->color = pulseLeft_ > 0 ? kGaugeHitColor : kGaugeColor;
        }
        if (hitsIcon) hitsIcon->color = pulseLeft_ > 0 ? kGaugeHitColor : kGaugeIconColor;
    }
    if ((readoutWait_ -= dt) > 0) return;
    readoutWait_ = kReadoutSeconds;
    writeSpeed();
    writeGuidance();
}

void DrivingHud::writeSpeed() {
    if (!speedText || !Bus::instance) return;
    const auto* vehicle = Bus::instance->object().getComponent<VehicleController>();
    // The speed is signed, so reversing is shown as a positive number.
    const int kmh = vehicle ? static_cast<int>(std::lround(std::abs(vehicle->speedKmh()))) : 0;
    std::string text = std::to_string(kmh) + " KM/H";
    if (text != speedText->text()) speedText->setText(std::move(text));
}

// Takes the first checkpoint still active in child order: with the first two of five passed, it
// returns number 3 of 5. Once all are passed, or when the level has none, the finish is the
// target. The object is null when there is no level or no finish, and callers must check it.
DrivingHud::Target DrivingHud::nextTarget() const {
    GameplayManager* manager = GameplayManager::instance;
    SceneObject* level = manager ? manager->currentLevelObject() : nullptr;
    if (!level) return {};
    if (SceneObject* checkpoints = level->childNamed("checkpoints")) {
        int number = 0;
        for (const auto& checkpoint : checkpoints->children()) {
            ++number;
            if (!checkpoint->activeSelf()) continue;
            return {checkpoint.get(), number, static_cast<int>(checkpoints->childCount())};
        }
    }
    return {level->childNamed("finish"), 0, 0};
}

void DrivingHud::writeGuidance() {
    if (!guidanceText || !Bus::instance) return;
    const Target target = nextTarget();
    // With no target the last text stays as it was.
    if (!target.object) return;
    const SceneObject& bus = Bus::instance->object();
    const Vec3 heading = bus.forward();
    const Vec3 to = target.object->position() - bus.position();
    const std::string what = target.number > 0 ? "CHECKPOINT " + std::to_string(target.number) +
                                                     "/" + std::to_string(target.count)
                                               : "FINISH STOP";
    std::string text = guidanceLine(what, heading.x, heading.z, to.x, to.z);
    if (text != guidanceText->text()) guidanceText->setText(std::move(text));
}

void DrivingHud::pointArrow() {
    if (!guidanceArrow || !Bus::instance) return;
    const Target target = nextTarget();
    if (!target.object) return;
    const SceneObject& bus = Bus::instance->object();
    guidanceArrow->angleDegrees =
        turnDegrees(ground(bus.forward()), ground(target.object->position() - bus.position()));
}

void DrivingHud::drawMap() {
    GameplayManager* manager = GameplayManager::instance;
    if (!minimap || !manager) return;
    SceneObject* level = manager->currentLevelObject();
    if (!level) return;
    SceneObject* checkpoints = level->childNamed("checkpoints");
    // The route, checkpoint positions and finish are copied once, on the first frame that has a
    // level, so later moves of them do not show. The flag is set only past the level check, so a
    // level that appears late is still drawn.
    if (!mapDrawn_) {
        mapDrawn_ = true;
        minimap->line.clear();
        const auto index = static_cast<std::size_t>(manager->currentLevel);
        // A level without a stored route gets an empty line; a negative index also fails this
        // test, as it becomes a huge unsigned value.
        if (index < levelRoutes.size())
            for (const Vec3& point : levelRoutes[index]) minimap->line.push_back(ground(point));
        minimap->checkpoints.clear();
        if (checkpoints)
            for (const auto& checkpoint : checkpoints->children())
                minimap->checkpoints.push_back(ground(checkpoint->position()));
        if (const SceneObject* finish = level->childNamed("finish"))
            minimap->finish = ground(finish->position());
    }
    // Rebuilt in the same child order as `checkpoints`, so entry i of both lists means the same
    // checkpoint.
    minimap->passed.clear();
    if (checkpoints)
        for (const auto& checkpoint : checkpoints->children())
            minimap->passed.push_back(!checkpoint->activeSelf());
    if (Bus::instance) {
        const SceneObject& bus = Bus::instance->object();
        minimap->bus = ground(bus.position());
        minimap->busHeading = ground(bus.forward());
    }
}

void DrivingHud::shakeView(float dt) {
    if (shakeLeft_ <= 0) return;
    // Clamped so the final pass sends a zero offset to the cameras; without it they would be left
    // slightly out of place.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // Both of the player's views shake: the chase camera and the driver's seat.
    const Vec3 shake = shakeAt(shakeLeft_, kShakeSeconds, kShakeReach);
    SceneObject* chase = ChaseCamera::instance ? &ChaseCamera::instance->object() : nullptr;
    for (SceneObject* view : {chase, engine().findPath("Cockpit Camera")})
        if (Camera* camera = view ? view->getComponent<Camera>() : nullptr) camera->shake = shake;
}

void DrivingHud::watchCheckpoints() {
    GameplayManager* manager = GameplayManager::instance;
    SceneObject* checkpoints = manager ? checkpointsOf(*manager) : nullptr;
    if (!checkpoints) return;
    const int passed = passedCount(*checkpoints);
    // A last count of -1 means none has been taken yet, so the first count only sets the starting
    // point. Two passed in one frame give one message with the new total.
    if (passed > lastPassed_ && lastPassed_ >= 0 && checkpointMessage) {
        checkpointMessage->setText("CHECKPOINT " + std::to_string(passed) + " OF " +
                                   std::to_string(checkpoints->childCount()) + " PASSED");
        checkpointMessage->object().setActive(true);
        messageLeft_ = kMessageSeconds;
        readoutWait_ = 0;  // the guidance turns to the next target at once
    }
    lastPassed_ = passed;
}

void DrivingHud::watchHits() {
    GameplayManager* manager = GameplayManager::instance;
    if (!manager) return;
    // Each new hit restarts all three effects at full length, even while the earlier ones run. A
    // rise in the hits left is only recorded.
    if (manager->remainingHits < lastRemainingHits_) {
        setFlash(true);
        flashLeft_ = kFlashSeconds;
        pulseLeft_ = kPulseSeconds;
        shakeLeft_ = kShakeSeconds;
    }
    lastRemainingHits_ = manager->remainingHits;
}

void DrivingHud::turnWheel() {
    if (!steeringWheel || !Bus::instance) return;
    const auto* vehicle = Bus::instance->object().getComponent<VehicleController>();
    const float most = vehicle ? vehicle->definition.maxSteerDegrees : 0.0f;
    // The wheel follows the share of full lock: 15 degrees of a possible 30 gives 0.5. With no
    // vehicle `most` is 0, which also keeps the null pointer from being read.
    steeringWheel->follow(most > 0 ? std::clamp(vehicle->steerDegrees() / most, -1.0f, 1.0f)
                                   : 0.0f);
}

void DrivingHud::setFlash(bool on) {
    for (const Ref<Image>& strip : hitFlash)
        if (strip) strip->setColor(on ? kFlashColor : Color{0, 0, 0, 0});
}

}  // namespace owl
