/*
 * Picks the active camera with the highest priority, ties going to the latest switched on. Each
 * update rebuilds the active list, copying start times from the previous one, so a camera absent
 * for one update counts as newly switched on when it returns.
 */
#include "render/CameraChoice.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

namespace owl {

const Camera* CameraChoice::update(const Engine& engine, double now) {
    nowActive_.clear();
    engine.forEach<Camera>([&](Camera& camera) {
        if (!camera.object().activeInHierarchy() || camera.object().destroying()) return;
        auto before = std::find_if(seen_.begin(), seen_.end(),
                                   [&](const Seen& s) { return s.camera == &camera; });
        nowActive_.push_back({&camera, before == seen_.end() ? now : before->activeSince});
    });
    seen_.swap(nowActive_);

    const Camera* winner = nullptr;
    double winnerSince = 0;
    // Cameras first seen in the same update share a time; >= then favours the later in the list.
    for (const Seen& s : seen_) {
        // Among equal priorities the camera switched on last takes over, as a cut-scene expects.
        if (!winner || s.camera->priority > winner->priority ||
            (s.camera->priority == winner->priority && s.activeSince >= winnerSince)) {
            winner = s.camera;
            winnerSince = s.activeSince;
        }
    }
    return winner;
}

}  // namespace owl
