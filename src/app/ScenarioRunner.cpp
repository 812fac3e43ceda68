/*
 * Turns parsed script commands into calls on the engine and frames of the main loop. The
 * constructor fills a table of handlers by name; run looks each command up, and a handler acts at
 * once, steps frames, or does both. Game time moves on only in those frames. run and the waiting
 * loops ask finished before they go on, so a quit or the time cap ends a long wait as well as the
 * script. Handlers convert arguments without checking them and rely on parseScenarioScript having
 * done so.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "adnetworks/AdNetworks.h"
#include "adnetworks/AdOverlay.h"
#include "app/MainLoop.h"
#include "app/Platform.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "physics/DrivingInput.h"
#include "shell/AnimatorStates.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/UiLayout.h"

namespace owl {

// A script may also name `autopilot` and `teleport`, which have no handler until setCommand adds
// one; run then reports an error and goes on.
ScenarioRunner::ScenarioRunner(Engine& engine, MainLoop& loop) : engine_(engine), loop_(loop) {
    setCommand("wait", [this](const ScriptCommand& c) {
        runSeconds(std::strtod(c.args[0].c_str(), nullptr));
    });
    setCommand("frames",
               [this](const ScriptCommand& c) { runFrames(std::atoll(c.args[0].c_str())); });
    setCommand("click", [this](const ScriptCommand& c) { click(c); });
    setCommand("slide", [this](const ScriptCommand& c) { slide(c); });
    setCommand("network", [this](const ScriptCommand& c) {
        engine_.app().setReachability(c.args[0] == "online"
                                          ? NetworkReachability::ViaLocalAreaNetwork
                                          : NetworkReachability::NotReachable);
    });
    setCommand("drive", [this](const ScriptCommand& c) { drive(c); });
    setCommand("ad", [this](const ScriptCommand& c) { ad(c); });
    setCommand("screenshot", [this](const ScriptCommand& c) { screenshot(c); });
    setCommand("tap", [this](const ScriptCommand& c) { tap(c); });
    setCommand("key", [this](const ScriptCommand& c) { key(c); });
    setCommand("quit", [this](const ScriptCommand&) { engine_.app().quit(); });
}

bool ScenarioRunner::finished() const {
    if (engine_.app().quitRequested()) return true;
    // The tolerance absorbs rounding in summed frame times: a cap of 10 is met at 9.9999999995,
    // not one frame later.
    return maxSeconds_ && engine_.time().gameTime() >= *maxSeconds_ - 1e-9;
}

void ScenarioRunner::stepFrame() {
    loop_.stepFrame();
}

void ScenarioRunner::screenshot(const ScriptCommand& command) {
    std::string reason;
    // The request goes in before the frame that will be read. A refused one takes no frame, so
    // game time stays where it was.
    if (!loop_.platform().requestScreenshot(command.args[0], reason)) {
        reportError("screenshot " + command.args[0] + ": " + reason);
        return;
    }
    stepFrame();
}

void ScenarioRunner::runFrames(long long count) {
    for (long long i = 0; i < count && !finished(); ++i) stepFrame();
}

void ScenarioRunner::runSeconds(double seconds) {
    // Waits for a point in game time, so the wait rounds up to whole frames: with frames of 1/60
    // s, 0.02 s takes two. The bound below allows 1000 frames a second and ten more, so `wait 2`
    // gives up after 2010.
    const double target = engine_.time().gameTime() + seconds;
    // A frame bound keeps a zero time scale from stalling the run.
    long long guard = static_cast<long long>(seconds * 1000.0) + 10;
    while (engine_.time().gameTime() + 1e-9 < target && !finished() && guard-- > 0) stepFrame();
}

void ScenarioRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        if (finished()) return;
        auto handler = handlers_.find(command.name);
        if (handler == handlers_.end()) {
            reportError("line " + std::to_string(command.line) + ": \"" + command.name +
                        "\" is not available in this run");
            continue;
        }
        // The listener hears these before their effects show, and carryOut then keeps their errors
        // from it.
        if (command.name == "ad" || command.name == "teleport") {
            if (listener_.command) listener_.command(command);
            carryOut(command);
            continue;
        }
        handler->second(command);
    }
}

// Unlike run, it passes over an unknown name silently and asks neither finished nor the listener.
void ScenarioRunner::carryOut(const ScriptCommand& command) {
    auto handler = handlers_.find(command.name);
    if (handler == handlers_.end()) return;
    carryingOut_ = true;
    handler->second(command);
    carryingOut_ = false;
}

void ScenarioRunner::runUntilDone() {
    while (!finished()) stepFrame();
}

void ScenarioRunner::reportError(const std::string& text) {
    // Only the listener is left out while a command is carried out; the trace and the error stream
    // get the text in either case.
    if (!carryingOut_ && listener_.error) listener_.error(text);
    engine_.trace().line("error").str("text", text);
    std::cerr << "owlroute: " << text << '\n';
}

void ScenarioRunner::click(const ScriptCommand& command) {
    const std::string& handler = command.args[0];
    // A plain flag and number, not an optional: GCC 12 in Release takes an optional compared
    // inside the loop for one read uninitialised.
    const bool hasArgument = command.args.size() > 1;
    const int argument = hasArgument ? std::atoi(command.args[1].c_str()) : 0;
    Button* target = nullptr;
    // Serves only to choose the message. The search goes on past a disabled match, so a later
    // button that can be pressed still wins.
    bool sawDisabled = false;
    engine_.forEach<Button>([&](Button& button) {
        // The walk is not cut short; once a target is set the other buttons are skipped, which
        // makes the first match the one pressed.
        if (target || button.handler() != handler || !button.object().activeInHierarchy()) return;
        // `click HANDLER 3` needs a button whose argument is 3; without a number, any argument
        // matches.
        if (hasArgument && button.argument() != argument) return;
        if (!button.interactable()) {
            sawDisabled = true;
            return;
        }
        target = &button;
    });
    std::string what = handler;
    if (hasArgument) (what += ' ') += std::to_string(argument);
    if (!target) {
        reportError(sawDisabled ? "click " + what + ": the button is not interactable"
                                : "click " + what + ": no active button is bound to it");
        return;
    }
    target->press();
}

void ScenarioRunner::drive(const ScriptCommand& command) {
    // Changed in place and left so for the frames runSeconds steps. The reset at the end is
    // reached also when the run finishes before the time is up.
    DrivingInput& input = drivingInput(engine_);
    input.throttle = static_cast<float>(std::strtod(command.args[0].c_str(), nullptr));
    input.steer = static_cast<float>(std::strtod(command.args[1].c_str(), nullptr));
    input.brake = false;
    runSeconds(std::strtod(command.args[2].c_str(), nullptr));
    // Let go of everything, as a player lifting their hands.
    input = DrivingInput{};
}

void ScenarioRunner::slide(const ScriptCommand& command) {
    const std::string& name = command.args[0];
    // The text is tried as a name, then as a path. An inactive object found by path is dropped, so
    // it ends in the same error as a missing one.
    SceneObject* object = engine_.find(name);
    if (!object) {
        object = engine_.findPath(name);
        if (object && !object->activeInHierarchy()) object = nullptr;
    }
    Slider* slider = object ? object->getComponent<Slider>() : nullptr;
    if (!slider) {
        reportError("slide " + name + ": no active slider of that name");
        return;
    }
    slider->setValue(static_cast<float>(std::strtod(command.args[1].c_str(), nullptr)));
}

void ScenarioRunner::ad(const ScriptCommand& command) {
    const auto& a = command.args;
    std::string joined = "ad";
    for (const auto& word : a) joined += " " + word;
    AdNetworks& ads = AdNetworks::of(engine_);
    if (ads.backend() != AdBackend::Scripted) {
        reportError(joined + ": the ad networks are simulated (run with --ads scripted)");
        return;
    }
    std::string problem;
    // The words read and the optionals dereferenced from here on rely on checkAdCommand, which
    // accepts only known results, kinds and events.
    if (a[0] == "nimbo" && a[1] == "ready") {
        ads.setNimboReady(a[2] == "default" ? std::string(NimboSdk::kDefaultPlacement) : a[2],
                          a[3] == "yes");
    } else if (a[0] == "nimbo") {
        problem = ads.answerNimboShow(*nimboShowResultFromName(a[2]));
    } else if (a[1] == "load") {
        problem = ads.answerAdmobLoad(*admobKindFromName(a[2]), a[3] == "ok");
    } else {
        // A fifth word can only be `thread`, so the count alone serves as the flag.
        problem =
            ads.raiseAdmobEvent(*admobKindFromName(a[2]), *admobEventFromName(a[3]), a.size() == 5);
    }
    if (!problem.empty()) reportError(joined + ": " + problem);
}

void ScenarioRunner::tap(const ScriptCommand& command) {
    // The height turns the script's y round: on a 720 pixel high screen, `tap 100 20` presses at y
    // = 700.
    const int width = engine_.app().screenWidth(), height = engine_.app().screenHeight();
    // Screen pixels from the top left; the layout counts up from the bottom.
    const Vec2 at{static_cast<float>(std::strtod(command.args[0].c_str(), nullptr)),
                  static_cast<float>(height - std::strtod(command.args[1].c_str(), nullptr))};
    // An ad on screen takes the press, as on the desktop.
    for (const AdBox& box : AdOverlay::layout(AdNetworks::of(engine_).onScreen(), width, height))
        if (box.rect.contains(at) || box.close) return;
    // Reached only when no ad box took the tap; a box with `close` set takes it wherever it lands.
    const std::vector<UiElement> elements =
        UiLayout::layout(engine_, width, height, animState::panelSlide());
    const UiElement* hit = UiLayout::pressedAt(elements, at);
    if (!hit || hit->sliding) return;
    if (auto* slider = hit->object->getComponent<Slider>()) {
        // The slider jumps to the pressed fraction of its width: x = 300 in a rect from 200 to 600
        // gives 0.25, which is 2.5 on a range of 0 to 10. A rect without width counts as its left
        // end, which avoids a division by zero.
        const float w = hit->rect.size().x;
        const float t = w > 0 ? std::clamp((at.x - hit->rect.min.x) / w, 0.0f, 1.0f) : 0.0f;
        slider->setValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
        return;
    }
    auto* button = hit->object->getComponent<Button>();
    if (!button) return;
    // A button that is not held is done with the press. A held one gets a frame between press and
    // release, so the game runs with it down; a press that returns false is not followed by a
    // release.
    if (!button->held()) {
        button->press();
        return;
    }
    if (button->press()) {
        stepFrame();
        button->release();
    }
}

void ScenarioRunner::key(const ScriptCommand& command) {
    const std::string& name = command.args[0];
    // The parser lets only `down` and `up` through, so `tap` means a key given alone.
    const std::string state = command.args.size() > 1 ? command.args[1] : "tap";
    PlayerInput& keys = loop_.scriptedKeys();
    if (state != "up") keys.keyName = name;
    if (name == "H") {
        // The horn keeps its state between frames: `down` leaves it on until an `up`, and a tap
        // needs a second frame with it off.
        keys.horn = state != "up";
        stepFrame();
        if (state == "tap") {
            keys.horn = false;
            stepFrame();
        }
        return;
    }
    // R, C and the pause keys are only ever set here, not cleared. `up` sets none of them but
    // still takes its frame.
    if (state != "up") (name == "R" ? keys.respawn : name == "C" ? keys.camera : keys.pause) = true;
    stepFrame();
}

}  // namespace owl
