/*
 * Feeds the recorded events back into a running engine, frame by frame. In each frame beforeInput
 * applies the events due and swaps the devices' input for the recorded one, beforeFrame sets the
 * driving input and the frame length, and afterFrame counts the frame. Autopilot events are read
 * by a second cursor, because they must act before their frame starts. The first mismatch fills
 * diverged_, which stops further events, and finish compares the end state.
 */
#include "app/ReplayPlayer.h"

#include <utility>

#include "adnetworks/AdNetworks.h"
#include "app/Autopilot.h"
#include "app/GhostRace.h"
#include "app/ScenarioRunner.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"

namespace owl {

namespace {

template <class T>
T* componentAt(const Engine& engine, std::uint32_t index) {
    T* found = nullptr;
    std::uint32_t at = 0;
    engine.forEach<T>([&](T& c) {
        if (at++ == index) found = &c;
    });
    return found;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Engine& engine, const Replay& replay, ScenarioRunner& runner,
                           Autopilot& autopilot)
    : engine_(engine),
      replay_(replay),
      runner_(runner),
      autopilot_(autopilot),
      watch_(engine),
      autopilotFrames_(autopilot.framesDriven()) {
    autopilot_.setDriving(false);
    seatAutopilot();
}

// Has its own cursor, nextSeat_, over the same events as applyDue. The recorder notes at frame N
// that the autopilot has already driven in N, so the switch is made as soon as frame N - 1 is
// over, before beforeInput runs.
void ReplayPlayer::seatAutopilot() {
    for (; nextSeat_ < replay_.events.size() && replay_.events[nextSeat_].frame <= frames_;
         ++nextSeat_)
        if (const ReplayEvent& e = replay_.events[nextSeat_];
            e.kind == ReplayEvent::Kind::Autopilot)
            autopilot_.setDriving(e.flag);
}

void ReplayPlayer::apply(const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    switch (e.kind) {
        case K::Press:
        case K::Release: {
            Button* button = componentAt<Button>(engine_, e.index);
            // The index alone could land on another button if the scene differs, so the handler
            // must match as well.
            if (!button || button->handler() != e.words) {
                diverged_ = "frame " + std::to_string(e.frame) + ": the recorded press of " +
                            e.words + " finds no such button";
                return;
            }
            if (e.kind == K::Press)
                (void)button->press();
            else
                button->release();
            break;
        }
        case K::Slide:
            if (Slider* slider = componentAt<Slider>(engine_, e.index))
                slider->setValue(e.value);
            else
                diverged_ = "frame " + std::to_string(e.frame) + ": the recorded slider is missing";
            break;
        case K::Scroll:
            if (Scrollbar* list = componentAt<Scrollbar>(engine_, e.index)) list->setValue(e.value);
            break;
        case K::CloseAd:
            (void)AdNetworks::of(engine_).closeShowingAd();
            break;
        case K::Network:
            engine_.app().setReachability(e.flag ? NetworkReachability::ViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
            break;
        case K::Command: {
            if (e.words.starts_with(std::string(kKeyNameCommand) + " ")) {
                keyName_ = e.words.substr(kKeyNameCommand.size() + 1);
                break;
            }
            ScriptCommand command;
            std::size_t from = 0;
            // Splits at single spaces, undoing the join in ReplayRecorder::scriptListener: "wait
            // 5" gives the name "wait" and from = 5, then the argument "5" and from = 7, which is
            // past the size 6 and ends the loop.
            while (from <= e.words.size()) {
                const std::size_t space = std::min(e.words.find(' ', from), e.words.size());
                (command.name.empty() ? command.name : command.args.emplace_back()) =
                    e.words.substr(from, space - from);
                from = space + 1;
            }
            runner_.carryOut(command);
            break;
        }
        case K::Error:
            runner_.reportError(e.words);
            break;
        case K::Quit:
            engine_.app().quit();
            break;
        case K::Driving:
            driving_ = {e.value, e.value2, e.flag};
            followingAutopilot_ = false;
            break;
        case K::AutopilotInput:
            followingAutopilot_ = true;
            break;
        case K::Autopilot:  // seated before the frame began
            break;
        case K::Player:
            player_ = e.player;
            break;
        case K::FrameSeconds:
            seconds_ = e.seconds;
            break;
        case K::Ghost:
            (void)GhostRace::start(engine_, e.words);
            break;
    }
}

void ReplayPlayer::applyDue() {
    while (next_ < replay_.events.size() && replay_.events[next_].frame <= frames_ &&
           diverged_.empty())
        apply(replay_.events[next_++]);
}

void ReplayPlayer::beforeInput(PlayerInput& input) {
    // Read before the count is updated: a changed count means the autopilot drove since the last
    // call.
    autopilotWrote_ = autopilot_.framesDriven() != autopilotFrames_ && autopilot_.lastWritten();
    autopilotFrames_ = autopilot_.framesDriven();
    applyDue();
    deviceInput_ = input;
    input = player_;
    input.keyName = std::exchange(keyName_, {});
}

void ReplayPlayer::beforeFrame(std::optional<double>& seconds) {
    // Falls back to driving_ in a frame where the autopilot wrote nothing.
    // ReplayRecorder::beforeFrame decides what to store by this same rule, so the two must change
    // together.
    drivingInput(engine_) =
        followingAutopilot_ && autopilotWrote_ ? *autopilot_.lastWritten() : driving_;
    // The recorder stores 0 for a frame without a set length.
    seconds = seconds_ > 0 ? std::optional<double>(seconds_) : std::nullopt;
}

void ReplayPlayer::afterFrame() {
    // From here frames_ is the number of the next frame, which seatAutopilot relies on.
    ++frames_;
    seatAutopilot();
    if (std::optional<LevelRunSummary> ended = watch_.afterFrame(frames_)) ended_ = ended;
}

std::string ReplayPlayer::finish() {
    if (!diverged_.empty()) return diverged_;
    // With an endFrame of 600, frames 0 to 599 have been played and frames_ is 600. This applies
    // the events stamped 600, which the recorder keeps only when the program ended.
    applyDue();
    if (!diverged_.empty()) return diverged_;
    // The recorded level run ended with its last frame: by a scene load, or with the program.
    std::optional<LevelRunSummary> run = ended_;
    // An end seen at an earlier frame belongs to an earlier level run, so the watch closes the
    // current one here.
    if (!run || run->endFrame != frames_) run = watch_.end(frames_);
    if (!run || run->endDigest != replay_.level.endDigest)
        return "the bus is not where the recorded run left it after frame " +
               std::to_string(frames_);
    return {};
}

}  // namespace owl
