#pragma once
// Scene wiring: the driving scene's two views, the chase camera and the driver's seat. The top
// bar's VIEW button (and the camera key, which presses it) switches between them; the choice
// is the player's setting, so the next level and the next run start on the same view. The
// driver's-seat camera is on only while it is the view, and the win cinematic's cameras
// outrank both.
#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Ref.h"

namespace owl {

class CameraSwitch : public ComponentOf<CameraSwitch>, public InstanceOf<CameraSwitch> {
  public:
    ObjectRef cockpitCamera;  // the driver's-seat camera's object

    void onLoad() override;
    void onStart() override;
    void onDestroyed() override;
    ~CameraSwitch() override;

    // The VIEW button: the other view, kept as the player's setting.
    void SwitchCamera();
    [[nodiscard]] bool inCockpit() const;
};

}  // namespace owl
