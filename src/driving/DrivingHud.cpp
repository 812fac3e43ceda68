#include "driving/DrivingHud.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/Bus.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"
#include "ui/Image.h"
#include "ui/SteeringWheel.h"
#include "ui/Text.h"

namespace owl {

namespace {

// The readouts change twice a second, so a glance at them is steady (and the trace short).
constexpr float kReadoutSeconds = 0.5f;
constexpr float kMessageSeconds = 2.0f;
constexpr float kFlashSeconds = 0.35f;
constexpr float kPulseSeconds = 0.6f;
constexpr Color kFlashColor{0.95f, 0.1f, 0.05f, 0.55f};
constexpr Color kGaugeColor{1, 1, 1, 1};
constexpr Color kGaugeHitColor{1.0f, 0.35f, 0.25f, 1};

SceneObject* checkpointsOf(const GameplayManager& manager) {
    SceneObject* level = manager.currentLevelObject();
    return level ? level->childNamed("checkpoints") : nullptr;
}

int passedCount(const SceneObject& checkpoints) {
    int passed = 0;
    for (const auto& checkpoint : checkpoints.children())
        if (!checkpoint->activeSelf()) ++passed;
    return passed;
}

}  // namespace

std::string DrivingHud::guidanceLine(const std::string& what, float headingX, float headingZ,
                                     float toX, float toZ) {
    const float distance = std::sqrt(toX * toX + toZ * toZ);
    // Positive to the right, as the bus steers.
    const float angle =
        std::atan2(headingZ * toX - headingX * toZ, headingX * toX + headingZ * toZ);
    const float degrees = angle * 180.0f / 3.14159265f;
    std::string mark;
    if (distance < 1.0f || std::abs(degrees) <= 20.0f)
        mark = "^";
    else if (std::abs(degrees) >= 135.0f)
        mark = "TURN BACK";
    else if (degrees > 0)
        mark = ">>";
    else
        mark = "<<";
    const int metres = static_cast<int>(std::lround(distance / 10.0f)) * 10;
    return mark + "  " + what + "  " + std::to_string(metres) + " M";
}

void DrivingHud::onStart() {
    if (GameplayManager* manager = GameplayManager::instance) {
        lastRemainingHits_ = manager->remainingHits;
        if (SceneObject* checkpoints = checkpointsOf(*manager))
            lastPassed_ = passedCount(*checkpoints);
        if (manager->hitsText) gaugeFontSize_ = manager->hitsText->fontSize;
    }
    if (checkpointMessage) checkpointMessage->object().setActive(false);
}

void DrivingHud::onFrame() {
    const float dt = engine().time().deltaTime();
    driven_ += dt;
    watchCheckpoints();
    watchHits();
    turnWheel();
    if (messageLeft_ > 0 && (messageLeft_ -= dt) <= 0 && checkpointMessage)
        checkpointMessage->object().setActive(false);
    if (flashLeft_ > 0 && (flashLeft_ -= dt) <= 0) setFlash(false);
    if (pulseLeft_ > 0) {
        pulseLeft_ = std::max(0.0f, pulseLeft_ - dt);
        if (GameplayManager* manager = GameplayManager::instance; manager && manager->hitsText) {
            // Swells and settles back over the pulse, red fading to white.
            const float t = pulseLeft_ / kPulseSeconds;
            manager->hitsText->fontSize =
                gaugeFontSize_ * (1.0f + 0.35f * std::sin(t * 3.14159265f));
            manager->hitsText->color = pulseLeft_ > 0 ? kGaugeHitColor : kGaugeColor;
        }
    }
    if ((readoutWait_ -= dt) > 0) return;
    readoutWait_ = kReadoutSeconds;
    writeSpeed();
    writeGuidance();
}

void DrivingHud::writeSpeed() {
    if (!speedText || !Bus::instance) return;
    const auto* vehicle = Bus::instance->object().getComponent<VehicleController>();
    const int kmh = vehicle ? static_cast<int>(std::lround(std::abs(vehicle->speedKmh()))) : 0;
    std::string text = std::to_string(kmh) + " KM/H";
    if (text != speedText->text()) speedText->setText(std::move(text));
}

void DrivingHud::writeGuidance() {
    GameplayManager* manager = GameplayManager::instance;
    if (!guidanceText || !manager || !Bus::instance) return;
    SceneObject* level = manager->currentLevelObject();
    if (!level) return;
    const SceneObject* target = nullptr;
    std::string what = "FINISH STOP";
    if (SceneObject* checkpoints = level->childNamed("checkpoints")) {
        int number = 0;
        for (const auto& checkpoint : checkpoints->children()) {
            ++number;
            if (!checkpoint->activeSelf()) continue;
            target = checkpoint.get();
            what = "CHECKPOINT " + std::to_string(number) + "/" +
                   std::to_string(checkpoints->childCount());
            break;
        }
    }
    if (!target) {
        target = level->childNamed("finish");
        what = "FINISH STOP";
    }
    if (!target) return;
    const SceneObject& bus = Bus::instance->object();
    const Vec3 heading = bus.forward();
    const Vec3 to = target->position() - bus.position();
    std::string text = guidanceLine(what, heading.x, heading.z, to.x, to.z);
    if (text != guidanceText->text()) guidanceText->setText(std::move(text));
}

void DrivingHud::watchCheckpoints() {
    GameplayManager* manager = GameplayManager::instance;
    SceneObject* checkpoints = manager ? checkpointsOf(*manager) : nullptr;
    if (!checkpoints) return;
    const int passed = passedCount(*checkpoints);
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
    if (manager->remainingHits < lastRemainingHits_) {
        setFlash(true);
        flashLeft_ = kFlashSeconds;
        pulseLeft_ = kPulseSeconds;
    }
    lastRemainingHits_ = manager->remainingHits;
}

void DrivingHud::turnWheel() {
    if (!steeringWheel || !Bus::instance) return;
    const auto* vehicle = Bus::instance->object().getComponent<VehicleController>();
    const float most = vehicle ? vehicle->definition.maxSteerDegrees : 0.0f;
    steeringWheel->follow(most > 0 ? std::clamp(vehicle->steerDegrees() / most, -1.0f, 1.0f)
                                   : 0.0f);
}

void DrivingHud::setFlash(bool on) {
    for (const Ref<Image>& strip : hitFlash)
        if (strip) strip->setColor(on ? kFlashColor : Color{0, 0, 0, 0});
}

}  // namespace owl
