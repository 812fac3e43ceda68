/*
 * Turns what reaches the engine into a list of events, each stamped with its frame, and writes
 * that list out when a level run ends. Events come from the input journal, the script listener and
 * the frame hooks; the first two look for network and quit changes before adding their own. The
 * list is not emptied between levels, so a later level's replay still starts at frame 0. Driving
 * input is stored only where it differs from what ReplayPlayer would produce, which ties
 * beforeFrame to that class. Files are written on one background thread, joined before another is
 * started.
 */
#include "app/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/Autopilot.h"
#include "app/GhostRace.h"
#include "app/ReplayFile.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/InputJournal.h"
#include "physics/PlayerActions.h"
#include "scenes/InputText.h"
#include "ui/Button.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"

namespace owl {

namespace {

// The place of `source` among the live components of its kind, in scene order: the same
// component in a playback that kept to the run.
template <class T>
std::uint32_t indexOf(const Engine& engine, const Component* source) {
    // This walk and the one in ReplayPlayer's componentAt must both go over engine.forEach<T>, or
    // the index would name another component in the playback.
    std::uint32_t index = 0, found = 0;
    engine.forEach<T>([&](const T& c) {
        if (&c == source) found = index;
        ++index;
    });
    return found;
}

ReplayEvent eventAt(std::uint32_t frame, ReplayEvent::Kind kind) {
    ReplayEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

// Bit for bit: a playback hands the game the very same numbers (a -0 steers as 0 does not).
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameDriving(const DrivingInput& a, const DrivingInput& b) {
    return sameBits(a.throttle, b.throttle) && sameBits(a.steer, b.steer) && a.brake == b.brake;
}

// keyName is left out of the comparison: beforeInput records a chosen key as a command event of
// its own.
bool samePlayer(const PlayerInput& a, const PlayerInput& b) {
    return sameBits(a.throttle, b.throttle) && sameBits(a.brake, b.brake) &&
           sameBits(a.steer, b.steer) && a.horn == b.horn && a.pause == b.pause &&
           a.respawn == b.respawn && a.screenshot == b.screenshot && a.fullscreen == b.fullscreen &&
           a.focusLost == b.focusLost && a.camera == b.camera;
}

// Counted from 1 as the player reads it; widened first, as a hostile store may hold any int.
std::string levelName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02lld", static_cast<long long>(level) + 1);
    return name;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, const Autopilot& autopilot, Replay header,
                               std::filesystem::path folder, std::ostream& err)
    : engine_(engine),
      autopilot_(autopilot),
      header_(std::move(header)),
      folder_(std::move(folder)),
      err_(err),
      watch_(engine),
      online_(engine.app().reachable()),
      quit_(engine.app().quitRequested()),
      autopilotFrames_(autopilot.framesDriven()) {
    // The listener holds this, so the destructor has to take it out of the journal again.
    InputJournal& journal = engine.emplaceService<InputJournal>(FrameStage::None);
    journal.listen([this](InputJournal::Input input, const Component* source, float value) {
        heard(static_cast<int>(input), source, value);
    });
    // A level may already have begun when recording starts; later ones are caught in afterFrame.
    raceTheBestRun();
}

// The ghost's bytes go into the event itself, so a playback races the same ghost even after the
// best file has been replaced.
void ReplayRecorder::raceTheBestRun() {
    if (!watch_.begunThisFrame() || !watch_.current()) return;
    waitForWriter();
    std::optional<std::string> ghost =
        GhostRace::bestRunOf(engine_, folder_, watch_.current()->level);
    if (!ghost) return;
    GhostRace::start(engine_, *ghost);
    ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Ghost);
    e.words = std::move(*ghost);
    push(std::move(e));
}

// Destroying a std::thread that is still joinable ends the program, and the writer stores into
// writerError_, so it is joined before the members go.
ReplayRecorder::~ReplayRecorder() {
    waitForWriter();
    if (InputJournal* journal = InputJournal::of(engine_)) journal->listen({});
}

std::filesystem::path ReplayRecorder::bestFile(const std::filesystem::path& folder, int level) {
    return folder / (levelName(level) + "-best.owlreplay");
}

std::filesystem::path ReplayRecorder::lastFile(const std::filesystem::path& folder, int level,
                                               int age) {
    return folder / (levelName(level) + "-last-" + std::to_string(age) + ".owlreplay");
}

// The words are joined with single spaces, which ReplayPlayer::apply splits again. Both callbacks
// hold this, so the recorder must outlive the listener it returns.
ScenarioRunner::Listener ReplayRecorder::scriptListener() {
    return {[this](const ScriptCommand& command) {
                noteStateChanges();
                ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Command);
                e.words = command.name;
                for (const std::string& word : command.args) e.words += " " + word;
                push(std::move(e));
            },
            [this](const std::string& text) {
                noteStateChanges();
                ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Error);
                e.words = text;
                push(std::move(e));
            }};
}

void ReplayRecorder::push(ReplayEvent event) {
    events_.push_back(std::move(event));
}

// online_ and quit_ start from the application's state at construction, so only changes make
// events. The network can go back and forth, while quitting is noted once.
void ReplayRecorder::noteStateChanges() {
    if (engine_.app().reachable() != online_) {
        online_ = !online_;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Network);
        e.flag = online_;
        push(std::move(e));
    }
    if (engine_.app().quitRequested() && !quit_) {
        quit_ = true;
        push(eventAt(frames_, ReplayEvent::Kind::Quit));
    }
}

void ReplayRecorder::heard(int kind, const Component* source, float value) {
    noteStateChanges();
    using Input = InputJournal::Input;
    using K = ReplayEvent::Kind;
    // CloseAd is only a starting value; the cases below set the kind.
    ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::CloseAd);
    switch (static_cast<Input>(kind)) {
        case Input::Press:
        case Input::Release:
            e.kind = static_cast<Input>(kind) == Input::Press ? K::Press : K::Release;
            e.index = indexOf<Button>(engine_, source);
            // The handler goes along with the index so that ReplayPlayer can tell when another
            // button has taken that place.
            e.words = static_cast<const Button*>(source)->handler();
            break;
        case Input::Slide:
            e.kind = K::Slide;
            e.index = indexOf<Slider>(engine_, source);
            e.value = value;
            break;
        case Input::Scroll:
            e.kind = K::Scroll;
            e.index = indexOf<Scrollbar>(engine_, source);
            e.value = value;
            break;
        case Input::CloseAd:
            e.kind = K::CloseAd;
            break;
    }
    push(std::move(e));
}

// Compares the autopilot's frame count with the last one seen: 40 then 41 means it drove, 41 again
// means it did not. Only a switch between the two makes an event, but autopilotWrote_ is renewed
// on every call and emptied when it did not drive, so beforeFrame cannot take an old value for
// this frame's.
void ReplayRecorder::noteAutopilot() {
    const bool drove = autopilot_.framesDriven() != autopilotFrames_;
    autopilotFrames_ = autopilot_.framesDriven();
    autopilotWrote_ = drove ? autopilot_.lastWritten() : std::nullopt;
    if (drove != autopilotDriving_) {
        autopilotDriving_ = drove;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Autopilot);
        e.flag = drove;
        push(std::move(e));
    }
}

void ReplayRecorder::beforeInput(PlayerInput& input) {
    noteStateChanges();
    noteAutopilot();
    // A key taken as the one chosen for an action is the whole of that frame's input: its name
    // is what the game hears, so it is kept (the names of other keys pressed are not).
    if (const PlayerActions* actions = PlayerActions::of(engine_);
        actions && actions->listeningForKey() && !input.keyName.empty()) {
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Command);
        e.words = std::string(kKeyNameCommand) + " " + input.keyName;
        push(std::move(e));
    }
    if (!samePlayer(input, player_)) {
        player_ = input;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Player);
        e.player = input;
        push(std::move(e));
    }
}

// Suppose driving_ has throttle 0 and the autopilot writes throttle 1, steer 0.2: one
// AutopilotInput event is stored. If it writes steer 0.3 in the next frame, played is already that
// value and nothing is stored. Input that matches neither goes out with its numbers as a Driving
// event.
void ReplayRecorder::beforeFrame(std::optional<double>& seconds) {
    noteStateChanges();
    const DrivingInput& driving = drivingInput(engine_);
    // What the playback will hand the game, by the same rule ReplayPlayer follows.
    const DrivingInput& played =
        followingAutopilot_ && autopilotWrote_ ? *autopilotWrote_ : driving_;
    if (!sameDriving(driving, played)) {
        if (autopilotWrote_ && sameDriving(driving, *autopilotWrote_)) {
            // driving_ keeps its old value here, as it does in ReplayPlayer: both fall back on it
            // in a frame the autopilot does not write.
            followingAutopilot_ = true;
            push(eventAt(frames_, ReplayEvent::Kind::AutopilotInput));
        } else {
            followingAutopilot_ = false;
            driving_ = driving;
            ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Driving);
            e.value = driving.throttle;
            e.value2 = driving.steer;
            e.flag = driving.brake;
            push(std::move(e));
        }
    }
    // No set length counts as 0, the value seconds_ starts with, so a run that never sets one
    // stores no event for it.
    const double length = seconds.value_or(0.0);
    if (length != seconds_) {
        seconds_ = length;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::FrameSeconds);
        e.seconds = length;
        push(std::move(e));
    }
}

void ReplayRecorder::afterFrame() {
    // Counted first, so a run's end is one past its last frame: after frames 0 to 599 it is 600,
    // and save keeps the events stamped below 600.
    ++frames_;
    if (std::optional<LevelRunSummary> ended = watch_.afterFrame(frames_)) save(*ended, false);
    // Comes after save, so that a run which has just become the best can be the next ghost.
    raceTheBestRun();
}

void ReplayRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    // A quit asked for during the last frame may not be noted yet. It is stamped frames_ and kept,
    // because save is told that the program ended.
    noteStateChanges();
    if (std::optional<LevelRunSummary> ended = watch_.end(frames_)) save(*ended, true);
    waitForWriter();
}

std::optional<Replay> ReplayRecorder::runSoFar() const {
    if (!watch_.current() || watch_.current()->level < 0) return std::nullopt;
    Replay replay = header_;
    replay.level = *watch_.current();
    replay.level.endFrame = frames_;
    // Events stamped frames_ belong to a frame that has not run yet. They are copied, as the
    // recording goes on.
    for (const ReplayEvent& e : events_)
        if (e.frame < frames_) replay.events.push_back(e);
    return replay;
}

void ReplayRecorder::save(const LevelRunSummary& run, bool programEnded) {
    // Levels count from 0; a run outside 0 to 14 is not written.
    if (run.level < 0 || run.level > 14) return;
    // Assigning to a std::thread that is still joinable would end the program, and two writers
    // could rename the same files at once.
    waitForWriter();
    // The thread gets a copy of its own, because events_ keeps growing while it writes.
    auto replay = std::make_shared<Replay>(header_);
    replay->level = run;
    // A level left mid-run keeps what came after it out: those inputs belong to the next frames.
    for (const ReplayEvent& e : events_)
        if (e.frame < run.endFrame || programEnded) replay->events.push_back(e);
    // The file is written beside the game, so a level's end does not wait for the disk; the
    // next save, the next ghost and the program's end wait for it.
    writer_ = std::thread([this, replay] { writerError_ = write(*replay, folder_); });
}

void ReplayRecorder::waitForWriter() {
    // The join must come before writerError_ is read, as the thread sets it without a lock. The
    // exchange empties it, so each message is printed once.
    if (writer_.joinable()) writer_.join();
    if (!writerError_.empty()) err_ << "owlroute: " << std::exchange(writerError_, {}) << '\n';
}

std::string ReplayRecorder::write(const Replay& replay, const std::filesystem::path& folder) {
    const int level = replay.level.level;
    std::error_code ec;
    // Goes from the oldest down: last-2 becomes last-3, replacing the one there, then last-1
    // becomes last-2, which frees last-1. In the other order last-1 would overwrite last-2 before
    // it had moved.
    for (int age = kLastRuns; age > 1; --age)
        if (std::filesystem::exists(lastFile(folder, level, age - 1), ec))
            std::filesystem::rename(lastFile(folder, level, age - 1), lastFile(folder, level, age),
                                    ec);
    std::string error;
    const std::filesystem::path last = lastFile(folder, level, 1), best = bestFile(folder, level);
    if (!ReplayFile::save(replay, last, error))
        return "the replay of this run was not saved to " + echoedFileName(folder.string()) + ": " +
               error;
    // Only a finished run can become the best; others stay among the last runs.
    if (replay.level.outcome != LevelOutcome::Finished) return {};
    if (std::filesystem::exists(best, ec)) {
        const ReplayFile::Loaded kept = ReplayFile::load(best);
        // An equal time keeps the older best: 61.5 against 61.5 returns here, while a new 61.4
        // goes on. A best that does not load, or is not a finished run, is replaced whatever its
        // time.
        if (kept.error.empty() && kept.replay.level.outcome == LevelOutcome::Finished &&
            kept.replay.level.drivenSeconds <= replay.level.drivenSeconds)
            return {};
    }
    // The best is the run just written: a second name for the same bytes, put in place whole.
    const std::filesystem::path temporary = best.string() + ".tmp";
    // link fails when its new name already exists, so a leftover temporary has to go first.
    std::filesystem::remove(temporary, ec);
    // When later runs rename or replace the last file, only that name changes; the best still
    // leads to these bytes.
    if (::link(last.c_str(), temporary.c_str()) == 0 &&
        std::rename(temporary.c_str(), best.c_str()) == 0) {
        // Syncing the folder makes the new name last through a power cut. A failure here is
        // ignored, since the best is already in place.
        if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return {};
    }
    std::filesystem::remove(temporary, ec);
    // Reached when linking or renaming failed, as on a file system without hard links: the best
    // then gets a full copy of its own.
    if (!ReplayFile::save(replay, best, error))
        return "the best run of level " + std::to_string(static_cast<long long>(level) + 1) +
               " was not saved: " + error;
    return {};
}

}  // namespace owl
