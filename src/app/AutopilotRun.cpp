#include "app/AutopilotRun.h"

#include <cmath>
#include <cstdio>

#include "app/Autopilot.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/GameplayManager.h"
#include "ui/Button.h"

namespace owl {

namespace {

constexpr double kLookEvery = 0.25;   // seconds between looks at the screen
constexpr double kThinkTime = 1.0;    // a player reads a menu before pressing
constexpr double kGiveUpAfter = 900;  // game seconds one level run may take
constexpr int kMostRunsOfALevel = 3;  // failed runs of one level before the autopilot stops

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

AutopilotRun::AutopilotRun(Engine& engine, Autopilot& autopilot, int first, int last,
                           std::ostream& out, std::ostream& err)
    : engine_(engine), autopilot_(autopilot), first_(first), last_(last), out_(out), err_(err) {
    autopilot_.setDriving(true);
}

bool AutopilotRun::press(const std::string& handler, int argument) {
    Button* target = nullptr;
    engine_.forEach<Button>([&](Button& button) {
        if (target || button.handler() != handler || !button.object().activeInHierarchy()) return;
        if (argument >= 0 && button.argument() != argument) return;
        target = &button;
    });
    if (!target) return false;
    if (!target->interactable()) {
        // Only the level buttons are ever shut to the autopilot: a level not yet unlocked.
        err_ << "owlroute: autopilot: level " << argument + 1
             << " is locked on this profile; play the levels before it first\n";
        done_ = true;
        engine_.app().quit();
        return false;
    }
    return target->press();
}

void AutopilotRun::report(int level, bool won) {
    const GameplayManager& manager = *GameplayManager::instance;
    const double time = engine_.time().gameTime() - runStart_;
    const auto index = static_cast<std::size_t>(manager.currentLevel);
    const int allowed = index < manager.hitsAllowed.size() ? manager.hitsAllowed[index] : 0;
    const int spent = allowed - static_cast<int>(manager.remainingHits);
    if (won) {
        ++finished_;
        levelsTime_ += time;
        failedInARow_ = 0;
    } else {
        ++failedRuns_;
        ++failedInARow_;
    }
    // A level it keeps failing would fail the same way again: the run ends there.
    const bool givingUp = failedInARow_ >= kMostRunsOfALevel;
    out_ << "level " << level + 1 << ": " << (won ? "finished in " : "failed after ")
         << seconds(time) << " s of game time, " << spent << " of " << allowed << " hits spent"
         << (won        ? ""
             : givingUp ? "; giving up"
                        : "; replaying")
         << '\n'
         << std::flush;
    if (givingUp) {
        err_ << "owlroute: autopilot: gave up on level " << level + 1 << " after " << failedInARow_
             << " failed runs\n";
        done_ = true;
        engine_.app().quit();
    }
}

void AutopilotRun::beforeFrame() {
    if (done_) return;
    const bool stuck = autopilot_.beforeFrame();
    const double now = engine_.time().gameTime();
    GameplayManager* manager =
        engine_.activeScene() == 2 ? GameplayManager::instance.get() : nullptr;
    // A new scene load is a new level run (the new controller may reuse the old one's memory).
    const double loadedAt = now - engine_.time().sceneTime();
    if (manager && std::abs(loadedAt - runLoadedAt_) > 1e-3) {
        runLoadedAt_ = loadedAt;
        // Started in a level: that level is the whole range.
        if (first_ < 0) first_ = last_ = manager->currentLevel;
        runStart_ = now;
        reported_ = false;
        nextLook_ = now + kLookEvery;
    }
    if (stuck) press("RespawnBus");
    if (now < nextLook_) return;
    nextLook_ = now + kLookEvery;

    if (engine_.activeScene() == 1) {
        // The levels panel, then the level's button; the menu loads the level 4 s later.
        if (press("LevelMenuNextButton", first_))
            nextLook_ = now + 10.0;
        else if (!done_ && press("SelectLevelButton"))
            nextLook_ = now + kThinkTime;
        return;
    }
    if (!manager) return;
    const int level = manager->currentLevel;
    if (!reported_) {
        const bool won = manager->winMenu && manager->winMenu->activeInHierarchy();
        const bool failed = manager->failMenu && manager->failMenu->activeInHierarchy();
        if (won || failed) {
            report(level, won);
            reported_ = true;
            nextLook_ = now + kThinkTime;
            if (won && level >= last_) {
                done_ = true;
                engine_.app().quit();
            }
        } else if (now - runStart_ > kGiveUpAfter) {
            err_ << "owlroute: autopilot: gave up on level " << level + 1 << " after "
                 << seconds(now - runStart_) << " s\n";
            done_ = true;
            engine_.app().quit();
        }
        return;
    }
    // The win menu's next level, or the fail menu's replay; once pressed the scene changes.
    if (press(manager->winMenu->activeInHierarchy() ? "NextLevelButton" : "ReplayButton"))
        nextLook_ = now + 10.0;
}

bool AutopilotRun::finish() {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    const double game = engine_.time().gameTime();
    out_ << "autopilot: " << finished_ << " of " << last_ - first_ + 1 << " levels finished, "
         << failedRuns_ << " failed runs; game time " << seconds(game) << " s (in the levels "
         << seconds(levelsTime_) << " s), wall time " << seconds(wall) << " s, "
         << static_cast<long long>(wall > 0 ? game / wall : 0) << "x\n";
    return allFinished();
}

}  // namespace owl
