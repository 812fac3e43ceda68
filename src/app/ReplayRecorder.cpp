#include "app/ReplayRecorder.h"

#include <cstdio>

#include "app/GhostRace.h"
#include "app/ReplayFile.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/InputJournal.h"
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

bool samePlayer(const PlayerInput& a, const PlayerInput& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer &&
           a.horn == b.horn && a.pause == b.pause && a.respawn == b.respawn &&
           a.screenshot == b.screenshot && a.fullscreen == b.fullscreen &&
           a.focusLost == b.focusLost;
}

std::string levelName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d", level + 1);
    return name;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, Replay header, std::filesystem::path folder,
                               std::ostream& err)
    : engine_(engine),
      header_(std::move(header)),
      folder_(std::move(folder)),
      err_(err),
      watch_(engine),
      online_(engine.app().reachable()),
      quit_(engine.app().quitRequested()) {
    InputJournal& journal = engine.emplaceService<InputJournal>(FrameStage::None);
    journal.listen([this](InputJournal::Input input, const Component* source, float value) {
        heard(static_cast<int>(input), source, value);
    });
    raceTheBestRun();
}

void ReplayRecorder::raceTheBestRun() {
    if (!watch_.begunThisFrame() || !watch_.current()) return;
    std::optional<std::string> ghost =
        GhostRace::bestRunOf(engine_, folder_, watch_.current()->level);
    if (!ghost) return;
    GhostRace::start(engine_, *ghost);
    ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Ghost);
    e.words = std::move(*ghost);
    push(std::move(e));
}

ReplayRecorder::~ReplayRecorder() {
    if (InputJournal* journal = InputJournal::of(engine_)) journal->listen({});
}

std::filesystem::path ReplayRecorder::bestFile(const std::filesystem::path& folder, int level) {
    return folder / (levelName(level) + "-best.owlreplay");
}

std::filesystem::path ReplayRecorder::lastFile(const std::filesystem::path& folder, int level,
                                               int age) {
    return folder / (levelName(level) + "-last-" + std::to_string(age) + ".owlreplay");
}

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
    ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::CloseAd);
    switch (static_cast<Input>(kind)) {
        case Input::Press:
        case Input::Release:
            e.kind = static_cast<Input>(kind) == Input::Press ? K::Press : K::Release;
            e.index = indexOf<Button>(engine_, source);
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

void ReplayRecorder::beforeInput(PlayerInput& input) {
    noteStateChanges();
    if (!samePlayer(input, player_)) {
        player_ = input;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Player);
        e.player = input;
        push(std::move(e));
    }
}

void ReplayRecorder::beforeFrame(std::optional<double>& seconds) {
    noteStateChanges();
    const DrivingInput& driving = drivingInput(engine_);
    if (driving.throttle != driving_.throttle || driving.steer != driving_.steer ||
        driving.brake != driving_.brake) {
        driving_ = driving;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::Driving);
        e.value = driving.throttle;
        e.value2 = driving.steer;
        e.flag = driving.brake;
        push(std::move(e));
    }
    const double length = seconds.value_or(0.0);
    if (length != seconds_) {
        seconds_ = length;
        ReplayEvent e = eventAt(frames_, ReplayEvent::Kind::FrameSeconds);
        e.seconds = length;
        push(std::move(e));
    }
}

void ReplayRecorder::afterFrame() {
    ++frames_;
    if (std::optional<LevelRunSummary> ended = watch_.afterFrame(frames_)) save(*ended, false);
    raceTheBestRun();
}

void ReplayRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    noteStateChanges();
    if (std::optional<LevelRunSummary> ended = watch_.end(frames_)) save(*ended, true);
}

void ReplayRecorder::save(const LevelRunSummary& run, bool programEnded) {
    if (run.level < 0 || run.level > 14) return;
    Replay replay = header_;
    replay.level = run;
    // A level left mid-run keeps what came after it out: those inputs belong to the next frames.
    for (const ReplayEvent& e : events_)
        if (e.frame < run.endFrame || programEnded) replay.events.push_back(e);

    std::error_code ec;
    for (int age = kLastRuns; age > 1; --age)
        if (std::filesystem::exists(lastFile(folder_, run.level, age - 1), ec))
            std::filesystem::rename(lastFile(folder_, run.level, age - 1),
                                    lastFile(folder_, run.level, age), ec);
    std::string error;
    if (!ReplayFile::save(replay, lastFile(folder_, run.level, 1), error)) {
        err_ << "owlroute: the replay of this run was not saved to "
             << echoedFileName(folder_.string()) << ": " << error << '\n';
        return;
    }
    if (run.outcome != LevelOutcome::Finished) return;
    const ReplayFile::Loaded best = ReplayFile::load(bestFile(folder_, run.level));
    if (best.error.empty() && best.replay.level.outcome == LevelOutcome::Finished &&
        best.replay.level.drivenSeconds <= run.drivenSeconds)
        return;
    if (!ReplayFile::save(replay, bestFile(folder_, run.level), error))
        err_ << "owlroute: the best run of level " << run.level + 1 << " was not saved: " << error
             << '\n';
}

}  // namespace owl
