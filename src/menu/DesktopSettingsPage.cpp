/*
 * Shows the player's settings as captions and changes them from button presses. Most buttons hand
 * an edit to change(), which passes it to PlayerSettingsService; showSettings() then reads the
 * effective settings back and refreshes the captions. The ghost switch goes to the preference
 * store instead. Choosing a key takes two steps: KeyBindingButton() starts listening and marks the
 * action in waitingFor_, and rebind() runs later with the key that was pressed.
 */
#include "menu/DesktopSettingsPage.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "core/SceneObject.h"
#include "menu/UISoundController.h"
#include "physics/PlayerActions.h"
#include "shell/PlayerSettingsService.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"
#include "ui/Text.h"

namespace owl {

namespace {

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

// Joins the key names in capitals, so "a" and "Left" read "A / LEFT". An action can end up with no
// key when rebind() gives its only one to another action, and then reads "NONE".
std::string keysText(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty()) text += " / ";
        std::string upper = key;
        // The character is taken as unsigned char because std::toupper is undefined for negative
        // values other than EOF, which a plain char may hold.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        text += upper;
    }
    return text.empty() ? "NONE" : text;
}

// Only a caption that changes is written (and traced).
void caption(SceneObject* object, const std::string& text) {
    if (!object) return;
    if (const Text* shown = object->getComponent<Text>(); shown && shown->text() == text) return;
    setText(object, text);
}

}  // namespace

DesktopSettingsPage::~DesktopSettingsPage() {
    if (instance == this) instance = nullptr;
}

void DesktopSettingsPage::onLoad() {
    instance = this;
}

void DesktopSettingsPage::onDestroyed() {
    if (instance == this) instance = nullptr;
    // The callback given to listenForKey() captures this, so the binding is dropped before the
    // page goes.
    if (PlayerActions* actions = PlayerActions::of(engine())) actions->unbind(this);
}

void DesktopSettingsPage::onStart() {
    // Only the readout at first: the page's captions are written when it opens, so a run that
    // never opens it traces nothing of it.
    if (const PlayerSettingsService* service = PlayerSettingsService::of(engine()))
        showFrameRate(service->effective().showFrameRate);
}

void DesktopSettingsPage::showFrameRate(bool shown) {
    // The readout goes on counting (and its texts on being traced) while out of sight.
    if (fpsText)
        if (Text* readout = fpsText->getComponent<Text>()) readout->shown = shown;
}

const std::vector<std::pair<int, int>>& DesktopSettingsPage::windowSizes() {
    // The list order is the order of the button's steps: 2560 x 1440 is followed by 1024 x 768.
    static const std::vector<std::pair<int, int>> sizes = {{1280, 720},  {1600, 900}, {1920, 1080},
                                                           {2560, 1440}, {1024, 768}, {800, 600}};
    return sizes;
}

void DesktopSettingsPage::showSettings() {
    const PlayerSettingsService* service = PlayerSettingsService::of(engine());
    if (!service) return;
    const PlayerSettings s = service->effective();
    caption(fullscreenText, "FULLSCREEN: " + onOff(s.fullscreen));
    caption(windowSizeText,
            "WINDOW: " + std::to_string(s.windowWidth) + " x " + std::to_string(s.windowHeight));
    caption(vsyncText, "VSYNC: " + onOff(s.vsync));
    caption(cameraText, std::string("CAMERA: ") +
                            (s.camera == CameraView::Cockpit ? "DRIVER'S SEAT" : "CHASE"));
    caption(frameRateText, "FRAME RATE: " + std::string(s.showFrameRate ? "SHOWN" : "HIDDEN"));
    caption(ghostBusText,
            "GHOST: " + onOff(readIntPref(PreferenceStore::of(engine()), keys::GhostBus) != 0));
    // Stops at the shorter of the caption list and the action count, so neither a short nor a long
    // list is read out of range.
    for (std::size_t i = 0; i < keyTexts.size() && i < kBoundActionCount; ++i) {
        const auto action = static_cast<BoundAction>(i);
        const std::string keys = static_cast<int>(i) == waitingFor_ ? std::string("PRESS A KEY")
                                                                    : keysText(s.keys.of(action));
        caption(keyTexts[i], std::string(KeyBindings::actionCaption(action)) + ": " + keys);
    }
    showFrameRate(s.showFrameRate);
}

// The edit is a plain function pointer, so only lambdas without captures fit; rebind(), which
// needs the action and the key, calls the service itself. The captions are refreshed after the
// edit because they are read back from the service.
void DesktopSettingsPage::change(void (*edit)(PlayerSettings&)) {
    if (PlayerSettingsService* service = PlayerSettingsService::of(engine())) service->change(edit);
    UISoundController::playClick();
    showSettings();
}

void DesktopSettingsPage::DisplaySettingsButton() {
    hidePanel(settingsMenu);
    showPanel(page);
    UISoundController::playClick();
    showSettings();
}

void DesktopSettingsPage::DisplaySettingsBackButton() {
    // A key choice still pending is called off along with the page, and clearing waitingFor_ lets
    // the refresh below replace "PRESS A KEY".
    if (PlayerActions* actions = PlayerActions::of(engine())) actions->unbind(this);
    waitingFor_ = -1;
    hidePanel(page);
    showPanel(settingsMenu);
    UISoundController::playClick();
    showSettings();
}

void DesktopSettingsPage::FullscreenButton() {
    change([](PlayerSettings& s) { s.fullscreen = !s.fullscreen; });
}

void DesktopSettingsPage::WindowSizeButton() {
    change([](PlayerSettings& s) {
        const auto& sizes = windowSizes();
        auto at = std::find(sizes.begin(), sizes.end(), std::pair{s.windowWidth, s.windowHeight});
        // Both the last size and one not in the list lead to the first: 800 x 600 steps to 1280 x
        // 720, and so does 1366 x 768.
        const auto next = at == sizes.end() || at + 1 == sizes.end() ? sizes.begin() : at + 1;
        std::tie(s.windowWidth, s.windowHeight) = *next;
    });
}

void DesktopSettingsPage::VsyncButton() {
    change([](PlayerSettings& s) { s.vsync = !s.vsync; });
}

void DesktopSettingsPage::CameraViewButton() {
    change([](PlayerSettings& s) {
        s.camera = s.camera == CameraView::Chase ? CameraView::Cockpit : CameraView::Chase;
    });
}

void DesktopSettingsPage::FrameRateButton() {
    change([](PlayerSettings& s) { s.showFrameRate = !s.showFrameRate; });
}

void DesktopSettingsPage::GhostBusButton() {
    // A progress setting rather than a window one: it lives in the store with the player's
    // progress, where the next level run looks for it.
    PreferenceStore& store = PreferenceStore::of(engine());
    // Any nonzero value counts as on, so a stored 2 turns to 0, not to 1.
    store.setInt(keys::GhostBus, readIntPref(store, keys::GhostBus) != 0 ? 0 : 1);
    UISoundController::playClick();
    showSettings();
}

void DesktopSettingsPage::KeyBindingButton(int action) {
    if (action < 0 || action >= static_cast<int>(kBoundActionCount)) return;
    PlayerActions* actions = PlayerActions::of(engine());
    // Leaves before waitingFor_ is set, so a caption cannot be stuck asking for a key that nothing
    // listens for.
    if (!actions) return;
    // Only one action waits at a time: pressing another key button moves the mark, and the earlier
    // caption shows its keys again.
    waitingFor_ = action;
    actions->listenForKey(this, [this, bound = static_cast<BoundAction>(action)](
                                    const std::string& key) { rebind(bound, key); });
    UISoundController::playClick();
    showSettings();
}

void DesktopSettingsPage::rebind(BoundAction action, const std::string& key) {
    // Cleared whatever the key turns out to be, so the refresh at the end restores the caption
    // even when no binding changed.
    waitingFor_ = -1;
    // Escape calls the choice off; a key the settings cannot name leaves the binding as it was.
    if (key != "Escape" && KeyBindings::isKeyName(key))
        if (PlayerSettingsService* service = PlayerSettingsService::of(engine()))
            service->change([&](PlayerSettings& s) {
                // One action a key: the key leaves whatever action had it before.
                for (auto& keys : s.keys.keys) std::erase(keys, key);
                // Replaces the action's whole list, so one that had two keys is left with just
                // this one. It has to follow the erase, which would otherwise take the new key
                // away again.
                s.keys.of(action) = {key};
            });
    showSettings();
}

}  // namespace owl
