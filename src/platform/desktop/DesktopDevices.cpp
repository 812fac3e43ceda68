#include "desktop/DesktopDevices.h"

#include <optional>
#include <utility>

#include "adnetworks/AdNetworks.h"
#include "adnetworks/AdOverlay.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "desktop/AudioOutput.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "desktop/SceneRenderer.h"
#include "desktop/ScreenshotWriter.h"
#include "desktop/UiRenderer.h"
#include "render/CameraDirector.h"
#include "ui/UiLayout.h"

namespace owl::desktop {

struct DesktopDevices::Parts {
    DesktopSession session;
    std::optional<DesktopWindow> window;
    std::optional<SceneRenderer> scene;
    std::optional<UiRenderer> ui;
    std::optional<AudioOutput> audio;
    std::optional<DesktopInput> input;
    CameraDirector cameras;
    std::vector<UiElement> elements;
    std::vector<AdBox> adBoxes;
};

DesktopDevices::DesktopDevices(Engine& engine, DesktopSettings settings)
    : engine_(engine), settings_(std::move(settings)) {}

DesktopDevices::~DesktopDevices() {
    // The devices go before the window and the window before the video system.
    if (!parts_) return;
    parts_->input.reset();
    parts_->audio.reset();
    parts_->ui.reset();
    parts_->scene.reset();
    parts_->window.reset();
}

bool DesktopDevices::open() {
    parts_ = std::make_unique<Parts>();
    if (!parts_->session.ok()) {
        error_ = parts_->session.error();
        return false;
    }
    DesktopWindow& window = parts_->window.emplace(
        WindowOptions{settings_.width, settings_.height, settings_.fullscreen, settings_.vsync,
                      settings_.title, settings_.icon, settings_.iconSize});
    if (!window.open()) {
        error_ = window.error() + " (use --headless to play without one)";
        return false;
    }
    parts_->scene.emplace();
    UiRenderer& ui = parts_->ui.emplace(settings_.uiFont);
    if (!ui.fontMessage().empty()) notices_.push_back(ui.fontMessage());
    AudioOutput& audio = parts_->audio.emplace();
    if (!audio.heard()) notices_.push_back(audio.message() + "; playing silently");
    parts_->input.emplace(engine_, window);
    return true;
}

PlayerInput DesktopDevices::poll() {
    PlayerInput input = parts_->input->poll(parts_->elements, parts_->adBoxes);
    if (input.fullscreen) parts_->window->toggleFullscreen();
    return input;
}

void DesktopDevices::mixAudio() {
    parts_->audio->update(engine_);
}

void DesktopDevices::draw(float renderScale) {
    Parts& p = *parts_;
    int& w = width_;
    int& h = height_;
    p.window->drawableSize(w, h);
    if (w != engine_.app().screenWidth() || h != engine_.app().screenHeight())
        engine_.app().setScreenSize(w, h);
    const std::optional<CameraView> view = p.cameras.update(engine_);
    if (view) p.scene->prepare(engine_, *view, w, h, renderScale);
    // The last frame's picture was drawn and flushed before this game frame ran, so the
    // rasteriser's threads shaded it while the game stepped and the new picture's shapes were
    // picked; it is shown only now, just before the next one is drawn. The game's own frame
    // order is untouched: only the swap moved.
    showLastPicture();
    if (view)
        p.scene->draw(engine_.time().realTime());
    else
        p.scene->clear(w, h);
    p.elements = UiLayout::layout(engine_, w, h, settings_.panelSlide);
    p.adBoxes = AdOverlay::layout(AdNetworks::of(engine_).onScreen(), w, h);
    p.ui->render(p.elements, w, h, p.input->pressed(), p.adBoxes);
}

bool DesktopDevices::capture(const std::filesystem::path& file, std::string& error) const {
    return ScreenshotWriter::save(file, width_, height_, error);
}

void DesktopDevices::endPicture() {
    parts_->window->flush();
    drawnNotShown_ = true;
}

void DesktopDevices::showLastPicture() {
    if (std::exchange(drawnNotShown_, false)) parts_->window->swap();
}

int DesktopDevices::refreshRate() const {
    return parts_ && parts_->window ? parts_->window->refreshRate() : 60;
}

}  // namespace owl::desktop
