#pragma once
// The settings panel's second page, DISPLAY AND KEYS: fullscreen, the window's size, vsync,
// the view the bus is driven from, the frame-rate readout, the ghost of the best run and the keys
// of the driving actions.
// Each button changes its setting at once and keeps it in the player's settings file, as the
// volume sliders keep theirs; a key button waits for the next key pressed (Escape calls it
// off). Opened from the settings panel, which it stands in for until BACK.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Ref.h"
#include "physics/KeyBindings.h"

namespace owl {

class PlayerSettingsService;
struct PlayerSettings;

class DesktopSettingsPage : public ComponentOf<DesktopSettingsPage>,
                            public InstanceOf<DesktopSettingsPage> {
  public:
    ObjectRef page;          // this page's panel
    ObjectRef settingsMenu;  // the panel with the volume sliders it opens from
    ObjectRef fpsText;       // the frame-rate readout, drawn only when the setting asks
    // The captions that show each setting: fullscreen, window size, vsync, camera, frame rate.
    ObjectRef fullscreenText, windowSizeText, vsyncText, cameraText, frameRateText;
    ObjectRef ghostBusText;  // the ghost's switch, kept in the preference store ("GhostBus")
    std::vector<ObjectRef> keyTexts;  // one per driving action, in `BoundAction` order

    void onLoad() override;
    void onStart() override;
    void onDestroyed() override;
    ~DesktopSettingsPage() override;

    void DisplaySettingsButton();
    void DisplaySettingsBackButton();
    void FullscreenButton();
    void WindowSizeButton();
    void VsyncButton();
    void CameraViewButton();
    void FrameRateButton();
    void GhostBusButton();
    void KeyBindingButton(int action);

    // The window sizes the size button steps through.
    static const std::vector<std::pair<int, int>>& windowSizes();

  private:
    void change(void (*edit)(PlayerSettings&));
    void rebind(BoundAction action, const std::string& key);
    void showSettings();
    void showFrameRate(bool shown);
    int waitingFor_ = -1;  // the action whose key button waits for a key
};

}  // namespace owl
