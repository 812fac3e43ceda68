#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/HeadlessPlatform.h"
#include "app/MainLoop.h"
#include "app/OutputPaths.h"
#include "app/PlaybackControls.h"
#include "app/ProfileLock.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayStartup.h"
#include "app/ReplayViewer.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/SettingsFile.h"
#include "app/TeleportCommand.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusTemplates.h"
#include "scenes/CityPlan.h"
#include "scenes/DataFolder.h"
#include "scenes/DrivingScene.h"
#include "scenes/GameScenes.h"
#include "scenes/InputText.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"
#include "shell/PlayerSettingsService.h"
#include "shell/StoreUnlocks.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"

namespace owl {

namespace {

// Prints the stored progress as one JSON object; it only reads the store, so a missing or damaged
// one is an error (exit 2), never created or moved aside.
int printPrefs(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const SqlitePrefBackend::Stored stored = SqlitePrefBackend::readStored(options.profileDir);
    if (!stored.error.empty()) {
        err << "owlroute: " << stored.error << '\n';
        return 2;
    }
    std::string json = "{";
    bool first = true;
    for (const auto& [key, value] : stored.entries) {
        if (!first) json += ',';
        first = false;
        appendJsonString(json, key);
        json += ':';
        if (std::holds_alternative<int>(value))
            json += std::to_string(std::get<int>(value));
        else
            appendJsonNumber(json, std::get<float>(value));
    }
    json += '}';
    out << json << '\n';
    return 0;
}

// The run's exit status once it is over. Writes the disk would not take get one last try; if they
// are still not on disk, one line says so and the status says the progress was not saved.
int afterSaving(int status, PreferenceStore& store, const RunOptions& options, std::ostream& err) {
    if (store.saveBeforeExit()) return status;
    err << "owlroute: the run ended with progress not saved: " << store.unsavedCount()
        << " changed values could not be written to "
        << (options.profileDir / SqlitePrefBackend::kFileName).string() << " ("
        << store.unsavedReason() << ")\n";
    return kExitProgressNotSaved;
}

// The player's settings for the run: the settings file (a window's default one, or the one
// named), with the command line's window options over it. A damaged file or entry says so in
// one line and plays on with the shipped values; nothing of the progress is touched. A playback
// reads the player's settings but never writes them.
void startSettings(Engine& engine, const RunOptions& options, bool windowed, bool playback,
                   std::ostream& err) {
    PlayerSettingsService* service = PlayerSettingsService::of(engine);
    if (!service) return;
    WindowOverrides overrides;
    if (options.sizeGiven) overrides.size = std::pair{options.windowWidth, options.windowHeight};
    if (options.fullscreenGiven) overrides.fullscreen = options.fullscreen;
    if (options.vsyncGiven) overrides.vsync = options.vsync;
    std::optional<std::filesystem::path> file = options.settingsFile;
    if (!file && windowed) file = SettingsFile::defaultPath();
    if (!file) {
        service->start({}, overrides);
        return;
    }
    SettingsFile::Read read = SettingsFile::load(*file);
    const std::string name = echoedFileName(file->string());
    if (!read.damaged.empty())
        err << "owlroute: " << name << ": " << read.damaged
            << "; playing with the default settings\n";
    for (const std::string& bad : read.badEntries)
        err << "owlroute: " << name << ": " << printableLine(bad) << "; using its default\n";
    if (playback) {
        service->start(std::move(read.settings), overrides);
        return;
    }
    service->start(
        std::move(read.settings), overrides,
        [path = *file](const PlayerSettings& settings, std::string& error) {
            return SettingsFile::save(path, settings, error);
        },
        [&err](const std::string& message) {
            err << "owlroute: " << printableLine(message) << '\n';
        });
}

// One line a benchmark reads: the level played back, and how much faster than the game's own
// time it ran.
void printPlaybackLine(std::ostream& out, const Replay& replay, double gameSeconds, double wall) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "replay: level %lld, %u frames, %.1f s of game time in %.2f s, %.1fx\n",
                  static_cast<long long>(replay.level.level) + 1, replay.level.endFrame,
                  gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
    out << line;
}

}  // namespace

int runOwlroute(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                const DesktopLauncher& desktop) {
    CommandLineResult parsed = parseCommandLine(argc, argv);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? out : err) << parsed.output << '\n';
        return *parsed.exitCode;
    }
    RunOptions& options = parsed.options;
    if (options.printPrefs) return printPrefs(options, out, err);
    if (const DataFolder::Found& data = DataFolder::current(); data.folder.empty()) {
        err << "owlroute: " << printableLine(data.error) << '\n';
        return 2;
    }
    // Without a display SDL would play in an invisible window on the real clock.
    if (desktop && !options.headless) {
        if (const std::string why = missingDisplay(); !why.empty()) {
            err << "owlroute: " << why << '\n';
            return 2;
        }
    }

    // A playback starts as the recorded run started, on a copy of the store as it was then.
    std::optional<Replay> replay;
    if (options.replay) {
        ReplayFile::Loaded loaded = ReplayFile::load(*options.replay);
        if (loaded.error.empty() && loaded.replay.dataDigest != gameDataDigest(options))
            loaded.error = echoedFileName(options.replay->string()) +
                           ": recorded on other game data (levels, city, buses, ads or UI)";
        if (!loaded.error.empty()) {
            err << "owlroute: " << printableLine(loaded.error) << '\n';
            return 2;
        }
        replay = std::move(loaded.replay);
        useReplayStart(replay->start, options);
    }

    // Everything that can be refused is checked before the store is touched.
    ParsedScript script;
    if (options.script) {
        script = loadScenarioScript(options.script->string());
        if (!script.error.empty()) {
            err << "owlroute: " << script.error << '\n';
            return 2;
        }
    }
    AdsConfig::Loaded ads = AdsConfig::load(options.adsConfig.value_or(AdsConfig::defaultPath()));
    if (!ads.error.empty()) {
        err << "owlroute: " << ads.error << '\n';
        return 2;
    }
    ads.config.networks.backend = options.ads;
    const UiLayoutFile::Loaded ui = UiLayoutFile::load(UiLayoutFile::defaultPath());
    if (!ui.error.empty()) {
        err << "owlroute: " << ui.error << '\n';
        return 2;
    }
    LevelCatalog::Loaded levels =
        LevelCatalog::loadWithCity(options.levelsConfig.value_or(LevelCatalog::defaultPath()),
                                   options.cityConfig.value_or(CityPlan::defaultPath()));
    if (!levels.error.empty()) {
        err << "owlroute: " << levels.error << '\n';
        return 2;
    }
    BusCatalog::Loaded buses =
        BusCatalog::load(options.busesConfig.value_or(BusCatalog::defaultPath()));
    if (!buses.error.empty()) {
        err << "owlroute: " << buses.error << '\n';
        return 2;
    }
    useBusCatalog(std::move(buses.catalog));
    if (std::string clash = outputsOverwritingInputs(options); !clash.empty()) {
        err << "owlroute: " << printableLine(clash) << '\n';
        return 2;
    }
    // A playback never opens the player's profile, so it cannot change their progress.
    std::optional<ProfileLock> lock;
    if (!replay) lock.emplace(options.profileDir);
    if (lock && lock->heldElsewhere()) {
        err << "owlroute: " << printableLine(lock->error()) << '\n';
        return 2;
    }
    std::ofstream traceFile;
    if (options.trace) {
        traceFile.open(*options.trace, std::ios::trunc);
        if (!traceFile) {
            err << "owlroute: cannot write the trace to " << echoedFileName(options.trace->string())
                << '\n';
            return 2;
        }
    }

    SqlitePrefBackend::Opened opened;
    if (replay) {
        auto memory = std::make_unique<MemoryPrefBackend>();
        for (const auto& [key, value] : replay->start.storedPrefs) memory->write(key, value);
        opened.backend = std::move(memory);
    } else {
        opened = SqlitePrefBackend::open(options.profileDir);
        if (!opened.message.empty()) err << opened.message << '\n';
    }
    std::map<std::string, PrefValue> storedAtStart;
    if (opened.backend) storedAtStart = opened.backend->entries();

    EngineConfig config;
    const bool windowed = desktop && !options.headless;
    config.device = {options.screenWidth, options.screenHeight, options.systemMemoryMB,
                     options.network};
    const auto catalog = std::make_shared<const LevelCatalog>(std::move(levels.catalog));
    config.scenes = gameScenes(ads.config, ui.layout, catalog);
    config.seed = options.seed;
    config.refreshRate = options.refreshRate;
    config.drawsPicture = windowed;
    Engine engine(std::move(config));
    registerGameServices(engine, {std::move(opened.backend), ads.config.networks, options.seed});
    if (options.trace) engine.trace().setSink(&traceFile);
    startSettings(engine, options, windowed, replay.has_value(), err);
    // A playback keeps the screen the run was recorded on: the layout, and so the run, follow it.
    if (windowed && !replay) {
        const PlayerSettings settings = PlayerSettingsService::of(engine)->effective();
        engine.app().setScreenSize(settings.windowWidth, settings.windowHeight);
    }

    // Profiles that a stop between a grant's writes left with a counter at its target and no
    // unlock get the unlock the player earned.
    repairInterruptedUnlocks(PreferenceStore::of(engine));
    for (const PrefAssignment& pref : options.prefs) {
        if (pref.isFloat)
            PreferenceStore::of(engine).setFloat(pref.key, pref.floatValue);
        else
            PreferenceStore::of(engine).setInt(pref.key, pref.intValue);
    }

    PhysicsWorld::install(engine);
    if (!engine.startScene(options.scene)) {
        err << "owlroute: there is no scene with build index " << options.scene << '\n';
        return 2;
    }
    Autopilot autopilot(engine, catalog);
    std::optional<ReplayRecorder> recorder;
    if (!replay) {
        Replay header;
        header.gameVersion = ReplayFile::kGameVersion;
        header.dataDigest = gameDataDigest(options);
        header.start = replayStartOf(options, std::move(storedAtStart));
        header.start.screenWidth = engine.app().screenWidth();
        header.start.screenHeight = engine.app().screenHeight();
        recorder.emplace(engine, autopilot, std::move(header), options.profileDir / "replays", err);
    }
    // The menus' WATCH AGAIN and best runs play here, between two frames of the game.
    std::optional<ReplayViewer> viewer;
    if (!replay)
        viewer.emplace(
            engine, ReplayViewer::GameData{ads.config, ui.layout, catalog, gameDataDigest(options)},
            options.profileDir / "replays", &*recorder, windowed, err);
    std::string wentAstray;
    // Without a script the autopilot plays the whole game; with one it drives when told to (or
    // from the start, with --autopilot).
    std::optional<AutopilotRun> play;
    if (options.autopilot && !options.script) {
        const bool inLevel = options.scene == kDrivingSceneIndex && !options.levelRange;
        play.emplace(engine, autopilot,
                     inLevel ? -1 : options.levelRange.value_or(std::pair{1, 15}).first - 1,
                     options.levelRange.value_or(std::pair{1, 15}).second - 1, out, err);
    } else {
        autopilot.setDriving(options.autopilot);
    }
    std::optional<double> cap = options.maxSeconds;
    // The one main loop, headless or in the window.
    const PlayOn playOn = [&](Platform& platform) {
        MainLoop loop(engine, platform);
        if (play)
            loop.setBeforeFrame([&] {
                if (viewer) viewer->playAsked(platform);
                play->beforeFrame();
            });
        else
            loop.setBeforeFrame([&] {
                if (viewer) viewer->playAsked(platform);
                (void)autopilot.beforeFrame();
            });
        ScenarioRunner runner(engine, loop);
        addTeleportCommand(runner);
        runner.setCommand("autopilot", [&autopilot](const ScriptCommand& command) {
            autopilot.setDriving(command.args[0] == "on");
        });
        runner.setMaxSeconds(cap);
        if (replay) {
            ReplayPlayer player(engine, *replay, runner, autopilot);
            loop.setTap(&player);
            const auto began = std::chrono::steady_clock::now();
            // A player who left the playback (Escape, or closing the window) stopped it early;
            // that is no fault of the replay.
            const bool left =
                PlaybackControls::play(loop, player, runner) == PlaybackControls::Ended::Left ||
                (!player.done() && engine.app().quitRequested());
            if (!left) wentAstray = player.finish();
            loop.setTap(nullptr);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            printPlaybackLine(out, *replay, engine.time().gameTime(), wall);
            return;
        }
        if (recorder) {
            loop.setTap(&*recorder);
            runner.setListener(recorder->scriptListener());
        }
        if (options.script)
            runner.run(script.commands);
        else
            runner.runUntilDone();
        if (recorder) recorder->finish();
        loop.setTap(nullptr);
    };
    // A playback that went another way than the recorded run says so, whatever it showed.
    const auto replayStatus = [&](int status) {
        if (wentAstray.empty()) return status;
        err << "owlroute: "
            << printableLine(echoedFileName(options.replay->string()) +
                             ": the playback went another way than the recorded run (" +
                             wentAstray + ")")
            << '\n';
        return 2;
    };
    PreferenceStore& store = PreferenceStore::of(engine);
    if (windowed) {
        int code =
            desktop(engine, options, options.script ? &script.commands : nullptr, out, err, playOn);
        if (play && code == 0) code = play->finish() ? 0 : 1;
        return replayStatus(afterSaving(code, store, options, err));
    }
    if (options.screenshots || options.frameStats)
        err << "owlroute: --screenshots and --frame-stats need a window; ignored when headless\n";
    if (!options.script && !cap && !play && !replay) {
        // A headless run with nothing to do would never end.
        cap = 30.0;
        err << "owlroute: no script; the headless run ends after 30 s of game time "
               "(--max-seconds to change)\n";
    }
    HeadlessPlatform headless;
    playOn(headless);
    return replayStatus(afterSaving(play && !play->finish() ? 1 : 0, store, options, err));
}

}  // namespace owl
