/*
 * Plays a recorded run on a second engine while the game's own engine stands still. Menus leave a
 * request with a service the constructor registers; playAsked takes it, gets the replay from the
 * recorder or through load, and hands it to play. play builds an engine from the replay's start,
 * shows it on the platform, steps it with a loop, runner, autopilot and player that live for that
 * call, then shows the game again. A failure travels back as text to the request's refused
 * callback.
 */
#include "app/ReplayViewer.h"

#include <utility>

#include "app/Autopilot.h"
#include "app/MainLoop.h"
#include "app/Platform.h"
#include "app/PlaybackControls.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScenarioRunner.h"
#include "app/TeleportCommand.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/Trace.h"
#include "physics/PhysicsWorld.h"
#include "scenes/GameScenes.h"
#include "scenes/InputText.h"
#include "scenes/LevelCatalog.h"
#include "shell/GameServices.h"
#include "shell/PlayerSettingsService.h"
#include "shell/ReplayViewing.h"
#include "shell/StoreUnlocks.h"
#include "store/PrefBackend.h"
#include "store/PreferenceStore.h"
#include "ui/RectLayout.h"
#include "ui/Text.h"

namespace owl {

namespace {

// The playback's engine, made as the recorded run's program made its own: the same device, seed,
// ads and scenes, over a copy of the store as the run found it.
std::unique_ptr<Engine> playbackEngine(const Replay& replay, const ReplayViewer::GameData& data,
                                       bool windowed, const PlayerSettings& settings) {
    const ReplayStart& start = replay.start;
    AdsConfig ads = data.ads;
    // The backend follows the recording: a run made with scripted ads carries `ad` commands, and
    // ScenarioRunner turns those down on any other backend.
    ads.networks.backend = start.scriptedAds ? AdBackend::Scripted : AdBackend::Simulated;
    EngineConfig config;
    // The recorded screen size, whatever the window's is now: ScenarioRunner lays the UI out by
    // it, so a tap at a given pixel meets the same layout.
    config.device = {start.screenWidth, start.screenHeight, start.systemMemoryMB,
                     start.online ? NetworkReachability::ViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable};
    config.scenes = gameScenes(ads, data.ui, data.levels);
    config.seed = start.seed;
    config.refreshRate = start.refreshRate;
    config.drawsPicture = windowed;
    auto engine = std::make_unique<Engine>(std::move(config));
    auto memory = std::make_unique<MemoryPrefBackend>();
    // The copy is filled before registerGameServices takes ownership of it; `memory` is null after
    // that call.
    for (const auto& [key, value] : start.storedPrefs) memory->write(key, value);
    registerGameServices(*engine, {std::move(memory), ads.networks, start.seed});
    // The player's settings as they are now (the view the bus is seen from); kept in memory only.
    if (PlayerSettingsService* service = PlayerSettingsService::of(*engine))
        service->start(settings, {});
    // Runs on the stored copy and before the assignments below, so a value the recorded run was
    // started with has the last word on its key.
    repairInterruptedUnlocks(PreferenceStore::of(*engine));
    for (const PrefAssignment& pref : start.prefs) {
        if (pref.isFloat)
            PreferenceStore::of(*engine).setFloat(pref.key, pref.floatValue);
        else
            PreferenceStore::of(*engine).setInt(pref.key, pref.intValue);
    }
    PhysicsWorld::install(*engine);
    // The scene comes last, when services, prefs and physics are in place. A scene that will not
    // start gives null, which play turns into a refusal.
    if (!engine->startScene(start.scene)) return nullptr;
    return engine;
}

// The line that names the playback's keys, over every scene it shows.
Text& keyLine(Engine& engine) {
    SceneObject& line = engine.createObject("replayKeys");
    // Keeps the returned reference good: play hands the text to PlaybackControls for the whole
    // playback, which may load other scenes.
    engine.keepAcrossLoads(line);
    line.addComponent<RectLayout>(Vec2(0.5f, 0.0f), Vec2(0, 24), Vec2(1600, 44));
    Text& text = line.addComponent<Text>("");
    text.fontSize = 28.0f;
    text.color = Color{1.0f, 0.85f, 0.3f, 1.0f};
    return text;
}

}  // namespace

ReplayViewer::ReplayViewer(Engine& game, GameData data, std::filesystem::path replaysFolder,
                           ReplayRecorder* recorder, bool windowed, std::ostream& err)
    : game_(game),
      data_(std::move(data)),
      folder_(std::move(replaysFolder)),
      recorder_(recorder),
      windowed_(windowed),
      err_(err) {
    ReplayViewing& viewing = game.emplaceService<ReplayViewing>(FrameStage::None);
    // The finder captures `this`, so the destructor has to take it back from the service.
    viewing.setBestRunFinder([this](int level) {
        // Levels count from 0 here, so 0 to 14 are accepted; others are answered without a look at
        // the disk.
        if (level < 0 || level > 14) return false;
        if (recorder_) recorder_->waitForWriter();
        std::error_code ec;
        // The error_code form does not throw on a filesystem error; it returns false, and the menu
        // sees no best run.
        return std::filesystem::exists(ReplayRecorder::bestFile(folder_, level), ec);
    });
}

ReplayViewer::~ReplayViewer() {
    // Reaches into the game's services, so the game's engine must outlive the viewer.
    if (ReplayViewing* viewing = ReplayViewing::of(game_)) viewing->setBestRunFinder({});
}

std::optional<Replay> ReplayViewer::load(const std::filesystem::path& file,
                                         std::string& error) const {
    // The run's file may still be being written beside the game.
    if (recorder_) recorder_->waitForWriter();
    ReplayFile::Loaded loaded = ReplayFile::load(file);
    // The digest is compared only when the file loaded without error, so a damaged file keeps its
    // own reason.
    if (loaded.error.empty() && loaded.replay.dataDigest != data_.dataDigest)
        loaded.error = "it was recorded on other game data";
    if (!loaded.error.empty()) {
        // The exact reason goes to the error stream, while the player gets one line that covers
        // both cases.
        err_ << "owlroute: " << printableLine(loaded.error) << '\n';
        error = "THIS RUN CANNOT BE PLAYED: THE REPLAY FILE IS DAMAGED OR FROM ANOTHER VERSION";
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without std::move the whole recording
    // would be copied.
    return std::move(loaded.replay);
}

void ReplayViewer::playAsked(Platform& platform) {
    ReplayViewing* viewing = ReplayViewing::of(game_);
    std::optional<ReplayViewing::Request> asked = viewing ? viewing->take() : std::nullopt;
    if (!asked) return;
    std::string error;
    std::optional<Replay> replay;
    // No recorder and a recorder with no run to give end in the same refusal.
    if (asked->run == ReplayViewing::Run::JustPlayed) {
        if (recorder_) replay = recorder_->runSoFar();
        if (!replay) error = "THERE IS NO RUN TO WATCH AGAIN";
    } else if (asked->level >= 0 && asked->level <= 14) {
        replay = load(ReplayRecorder::bestFile(folder_, asked->level), error);
    } else {
        error = "THERE IS NO BEST RUN OF THIS LEVEL";
    }
    // A failed play empties `replay`, so one test below covers a missing, unreadable or unplayable
    // run, and refused is called at most once.
    if (replay && !play(*replay, platform, error)) replay.reset();
    if (!replay && asked->refused) asked->refused(error);
}

bool ReplayViewer::play(const Replay& replay, Platform& platform, std::string& error) {
    const PlayerSettingsService* settings = PlayerSettingsService::of(game_);
    std::unique_ptr<Engine> engine = playbackEngine(
        replay, data_, windowed_, settings ? settings->effective() : PlayerSettings{});
    // Leaves before the platform is given the new engine, so the game is still the one shown.
    if (!engine) {
        error = "THIS RUN CANNOT BE PLAYED";
        return false;
    }
    // Levels are kept from 0 and logged from 1: index 4 reads as level 5.
    TraceLine(&game_.trace(), "log")
        .str("text", "watching the replay of level " + std::to_string(replay.level.level + 1));
    Text* keys = windowed_ ? &keyLine(*engine) : nullptr;
    platform.showEngine(*engine);
    {
        // This scope destroys the player, autopilot, runner and loop, in that order, while the
        // engine they were built on still exists.
        MainLoop loop(*engine, platform);
        ScenarioRunner runner(*engine, loop);
        addTeleportCommand(runner);
        // A run the autopilot drove is played by the autopilot again, at the recorded frames.
        Autopilot autopilot(*engine, data_.levels);
        loop.setBeforeFrame([&] { (void)autopilot.beforeFrame(); });
        ReplayPlayer player(*engine, replay, runner, autopilot);
        loop.setTap(&player);
        const PlaybackControls::Ended ended =
            PlaybackControls::play(loop, player, runner, keys, replay.level.startFrame);
        // Closing the window during the playback ends the game too; anything else returns to it.
        const bool closed = !player.done() && engine->app().quitRequested();
        // The quit request counts only while the player is not done; one that comes with the
        // recording's end leads back to the game.
        if (closed) game_.app().quit();
        // A playback that went another way than the recorded run says so; the game goes on.
        if (ended == PlaybackControls::Ended::Played && !closed)
            if (const std::string astray = player.finish(); !astray.empty())
                err_ << "owlroute: "
                     << printableLine("the replay of level " +
                                      std::to_string(replay.level.level + 1) +
                                      " went another way (" + astray + ")")
                     << '\n';
        // The loop outlives the player in this scope, so it must let go of the pointer first.
        loop.setTap(nullptr);
    }
    // Has to come before the return, which destroys the playback's engine.
    platform.showEngine(game_);
    TraceLine(&game_.trace(), "log")
        .str("text", "back from the replay of level " + std::to_string(replay.level.level + 1));
    // True also for a playback that went astray or was closed: only a run that could not start is
    // a failure.
    return true;
}

}  // namespace owl
