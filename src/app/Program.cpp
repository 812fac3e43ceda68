#include "app/Program.h"

#include <fstream>
#include <memory>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/CommandLine.h"
#include "app/HeadlessPlatform.h"
#include "app/MainLoop.h"
#include "app/OutputPaths.h"
#include "app/ProfileLock.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/TeleportCommand.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/Trace.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusTemplates.h"
#include "scenes/CityPlan.h"
#include "scenes/DrivingScene.h"
#include "scenes/GameScenes.h"
#include "scenes/InputText.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"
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

}  // namespace

int runOwlroute(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                const DesktopLauncher& desktop) {
    CommandLineResult parsed = parseCommandLine(argc, argv);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? out : err) << parsed.output << '\n';
        return *parsed.exitCode;
    }
    const RunOptions& options = parsed.options;
    if (options.printPrefs) return printPrefs(options, out, err);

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
    const ProfileLock lock(options.profileDir);
    if (lock.heldElsewhere()) {
        err << "owlroute: " << printableLine(lock.error()) << '\n';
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

    auto opened = SqlitePrefBackend::open(options.profileDir);
    if (!opened.message.empty()) err << opened.message << '\n';

    EngineConfig config;
    const bool windowed = desktop && !options.headless;
    config.device = {options.screenWidth, options.screenHeight, options.systemMemoryMB,
                     options.network};
    if (windowed) {
        config.device.screenWidth = options.windowWidth;
        config.device.screenHeight = options.windowHeight;
    }
    const auto catalog = std::make_shared<const LevelCatalog>(std::move(levels.catalog));
    config.scenes = gameScenes(ads.config, ui.layout, catalog);
    config.seed = options.seed;
    config.refreshRate = options.refreshRate;
    config.drawsPicture = windowed;
    Engine engine(std::move(config));
    registerGameServices(engine, {std::move(opened.backend), ads.config.networks, options.seed});
    if (options.trace) engine.trace().setSink(&traceFile);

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
            loop.setBeforeFrame([&play] { play->beforeFrame(); });
        else
            loop.setBeforeFrame([&autopilot] { (void)autopilot.beforeFrame(); });
        ScenarioRunner runner(engine, loop);
        addTeleportCommand(runner);
        runner.setCommand("autopilot", [&autopilot](const ScriptCommand& command) {
            autopilot.setDriving(command.args[0] == "on");
        });
        runner.setMaxSeconds(cap);
        if (options.script)
            runner.run(script.commands);
        else
            runner.runUntilDone();
    };
    PreferenceStore& store = PreferenceStore::of(engine);
    if (windowed) {
        int code =
            desktop(engine, options, options.script ? &script.commands : nullptr, out, err, playOn);
        if (play && code == 0) code = play->finish() ? 0 : 1;
        return afterSaving(code, store, options, err);
    }
    if (options.screenshots || options.frameStats)
        err << "owlroute: --screenshots and --frame-stats need a window; ignored when headless\n";
    if (!options.script && !cap && !play) {
        // A headless run with nothing to do would never end.
        cap = 30.0;
        err << "owlroute: no script; the headless run ends after 30 s of game time "
               "(--max-seconds to change)\n";
    }
    HeadlessPlatform headless;
    playOn(headless);
    return afterSaving(play && !play->finish() ? 1 : 0, store, options, err);
}

}  // namespace owl
