/*
 * Turns what the engine shows into file names of pictures to take. Each call of due() compares the
 * scene and the open panels with those stored by the call before, queues a picture with its due
 * time for each change, and then hands out the queued ones whose time has come.
 */
#include "app/ScreenshotSchedule.h"

#include <algorithm>
#include <cstdio>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "shell/AnimatorStates.h"
#include "ui/Animator.h"
#include "ui/UiLayout.h"

namespace owl {

std::vector<std::string> ScreenshotSchedule::due(Engine& engine) {
    const double now = engine.time().realTime();
    const int scene = engine.activeScene();
    // A replay loads the same build index again; the scene clock starting over shows it.
    if (scene != lastScene_ || engine.time().sceneTime() + 1e-9 < lastSceneTime_)
        pending_.push_back({now + kSettleSeconds, "scene" + std::to_string(scene)});
    lastScene_ = scene;
    lastSceneTime_ = engine.time().sceneTime();

    // Rebuilt on each call, so an animator that is gone or has left the state is forgotten, and a
    // panel opened again counts as new.
    std::map<const void*, double> seen;
    engine.forEach<Animator>([&](Animator& animator) {
        if (animator.state() != animState::kMenuOn || !animator.object().activeInHierarchy())
            return;
        seen[&animator] = animator.stateStartedAt();
        auto before = panelsSeen_.find(&animator);
        if (before == panelsSeen_.end() || before->second != animator.stateStartedAt())
            pending_.push_back({animator.stateStartedAt() + UiLayout::kSlideSeconds + 0.1,
                                "panel-" + animator.object().name()});
    });
    panelsSeen_ = std::move(seen);

    // The next mark is counted from now, so a long stall yields one timed picture and not a burst.
    if (now >= nextPeriodic_) {
        pending_.push_back({now, "scene" + std::to_string(scene) + "-timed"});
        nextPeriodic_ = now + kPeriodSeconds;
    }

    std::vector<std::string> names;
    // Entries still waiting move to the front; the due ones form the tail in the order they were
    // queued, and only that tail is named and erased.
    auto ready = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.at > now; });
    for (auto it = ready; it != pending_.end(); ++it) {
        char name[160];
        // The first picture, for reason "scene2" at 12.5 s, is named 0001-scene2-0012.50s.png.
        std::snprintf(name, sizeof name, "%04d-%s-%07.2fs.png", ++taken_, it->reason.c_str(), now);
        // Names come from object names; keep them to characters every file system takes.
        std::string safe(name);
        for (char& c : safe)
            if (c == '/' || c == '\\' || c == ' ' || c == ':') c = '_';
        names.push_back(safe);
    }
    pending_.erase(ready, pending_.end());
    return names;
}

}  // namespace owl
