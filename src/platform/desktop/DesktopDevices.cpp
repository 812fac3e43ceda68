#include "desktop/DesktopDevices.h"

#include <future>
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
    : engine_(&engine), settings_(std::move(settings)) {}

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
    // The font is baked while the window and its GL context open, which takes longer.
    std::future<FontAtlas::Baked> font =
        std::async(std::launch::async, &FontAtlas::bake, settings_.uiFont);
    DesktopWindow& window = parts_->window.emplace(WindowOptions{
        settings_.width, settings_.height, settings_.fullscreen, settings_.vsync, settings_.title,
        settings_.icon, settings_.iconSize, settings_.sceneOnWindow});
    if (!window.open()) {
        error_ = window.error() + " (use --headless to play without one)";
        return false;
    }
    // The scene renderer is made when a camera first looks at the scene, or in the first frame
    // that has nothing new to draw: the first picture (the splash) does not wait for its
    // shaders.
    UiRenderer& ui = parts_->ui.emplace(font.get());
    if (!ui.fontMessage().empty()) notices_.push_back(ui.fontMessage());
    // The sound device opens once the first picture is on screen.
    parts_->input.emplace(*engine_, window);
    return true;
}

PlayerInput DesktopDevices::poll() {
    PlayerInput input = parts_->input->poll(parts_->elements, parts_->adBoxes);
    if (parts_->input->eventsLastPoll() > 0) eventsSincePicture_ = true;
    if (input.fullscreen) parts_->window->toggleFullscreen();
    return input;
}

void DesktopDevices::setKeyBindings(const KeyBindings& bindings) {
    if (parts_ && parts_->input) parts_->input->setKeyBindings(bindings);
}

void DesktopDevices::useEngine(Engine& engine) {
    if (&engine == engine_) return;
    engine_ = &engine;
    if (!parts_) return;
    if (parts_->input) parts_->input->useEngine(engine);
    // What the renderer keeps of a scene (its city, its lamps' light map) belongs to the other
    // engine's objects. The picture drawn last is finished first: it copies from the scene's
    // target.
    finishPicture();
    parts_->scene.reset();
    parts_->cameras = CameraDirector{};
    parts_->elements.clear();
    parts_->adBoxes.clear();
    drawn_ = {};
}

void DesktopDevices::setWindow(int width, int height, bool fullscreen, bool vsync) {
    if (!parts_ || !parts_->window) return;
    DesktopWindow& window = *parts_->window;
    int w = 0, h = 0;
    window.windowSize(w, h);
    if (!window.fullscreen() && (w != width || h != height)) window.setSize(width, height);
    window.setFullscreen(fullscreen);
    if (vsync != settings_.vsync) window.setVsync(vsync);
    settings_.vsync = vsync;
}

void DesktopDevices::mixAudio() {
    if (parts_->audio) parts_->audio->update(*engine_);
}

bool DesktopDevices::draw(float renderScale, bool mustDraw) {
    Parts& p = *parts_;
    int& w = width_;
    int& h = height_;
    p.window->drawableSize(w, h);
    if (w != engine_->app().screenWidth() || h != engine_->app().screenHeight())
        engine_->app().setScreenSize(w, h);
    const std::optional<CameraView> view = p.cameras.update(*engine_);
    p.elements = UiLayout::layout(*engine_, w, h, settings_.panelSlide);
    p.adBoxes = AdOverlay::layout(AdNetworks::of(*engine_).onScreen(), w, h);
    const bool uiChanged = p.ui->build(p.elements, w, h, p.input->pressed(), p.adBoxes);
    // While a camera looks at the scene it is drawn every frame: the city's traffic, lamps and
    // rain move on their own. With none (the menu, or the view held from the last camera over
    // a scene with nothing left in it) the picture changes only with the UI, the window or an
    // event (a press, the pointer, the window uncovered), and once more when the camera goes.
    const bool looking = p.cameras.current() != nullptr;
    const bool changed = mustDraw || !drawn_.any || uiChanged || looking || drawn_.looking ||
                         view.has_value() != drawn_.scene || eventsSincePicture_ ||
                         w != drawn_.width || h != drawn_.height;
    if (!changed) {
        showLastPicture();
        if (!p.scene) p.scene.emplace();
        return false;
    }
    if (view && !p.scene) p.scene.emplace();
    if (view) p.scene->prepare(*engine_, *view, w, h, renderScale);
    // The last frame's scene was drawn and flushed before this game frame ran, so the
    // rasteriser's threads shaded it while the game stepped and the new picture's shapes were
    // picked. Only now is it finished (copied onto the window, the UI over it) and shown, just
    // before the next one is drawn: a picture reaches the screen a frame after it was drawn.
    // The game's own frame order is untouched: only the finishing and the swap moved.
    showLastPicture();
    p.ui->keep();
    if (view)
        p.scene->draw(engine_->time().realTime());
    else
        SceneRenderer::clear(w, h);
    unfinished_ = {true, w, h};
    // A picture to be saved is read back as soon as it is drawn, so it is finished at once.
    if (mustDraw) finishPicture();
    drawn_ = {true, w, h, view.has_value(), looking};
    eventsSincePicture_ = false;
    return true;
}

void DesktopDevices::finishPicture() {
    if (!std::exchange(unfinished_.any, false)) return;
    if (parts_->scene) parts_->scene->copyOntoWindow();
    parts_->ui->draw(unfinished_.width, unfinished_.height);
}

bool DesktopDevices::capture(const std::filesystem::path& file, std::string& error) const {
    return ScreenshotWriter::save(file, width_, height_, error);
}

void DesktopDevices::endPicture() {
    parts_->window->flush();
    drawnNotShown_ = true;
}

void DesktopDevices::showLastPicture() {
    finishPicture();
    if (!std::exchange(drawnNotShown_, false)) return;
    parts_->window->swap();
    if (!parts_->audio) {
        const AudioOutput& audio = parts_->audio.emplace();
        if (!audio.heard()) notices_.push_back(audio.message() + "; playing silently");
    }
}

int DesktopDevices::refreshRate() const {
    return parts_ && parts_->window ? parts_->window->refreshRate() : 60;
}

}  // namespace owl::desktop
