/*
 * The active flag of cockpitCamera is the only record here of which view is on: the start takes it
 * from the stored setting, and each switch flips it and writes the result back.
 */
#include "scenes/CameraSwitch.h"

#include "core/SceneObject.h"
#include "shell/PlayerSettingsService.h"

namespace owl {

CameraSwitch::~CameraSwitch() {
    // Cleared only while it still points here, so a switch that goes away late does not wipe the
    // pointer of one loaded after it.
    if (instance == this) instance = nullptr;
}

void CameraSwitch::onLoad() {
    instance = this;
}

void CameraSwitch::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void CameraSwitch::onStart() {
    // The scene opens on the chase view; the driver's seat only when the player chose it.
    const PlayerSettingsService* settings = PlayerSettingsService::of(engine());
    if (cockpitCamera && settings && settings->effective().camera == CameraView::Cockpit)
        cockpitCamera->setActive(true);
}

bool CameraSwitch::inCockpit() const {
    return cockpitCamera && cockpitCamera->activeSelf();
}

void CameraSwitch::SwitchCamera() {
    if (!cockpitCamera) return;
    const bool cockpit = !inCockpit();
    cockpitCamera->setActive(cockpit);
    if (PlayerSettingsService* settings = PlayerSettingsService::of(engine()))
        settings->change([cockpit](PlayerSettings& s) {
            s.camera = cockpit ? CameraView::Cockpit : CameraView::Chase;
        });
}

}  // namespace owl
