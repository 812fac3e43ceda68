/*
 * Turns the argument list into run options, or into an exit code with a text to show. Parsing goes
 * in two passes: CLI11 checks syntax, permitted words and file existence while it fills the bound
 * variables, then hand-written checks convert the strings that need more than that. Texts are
 * returned rather than printed, and preferences are collected without being stored. The preference
 * helpers take type and bounds from PrefKey records, so the range check, its error message and the
 * printed list agree.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "scenes/InputText.h"
#include "shell/PrefKeys.h"

namespace owl {

// A variable that is set but empty counts as unset, hence the second test on its first character.
// Without it an empty XDG_DATA_HOME would give the relative path "owlroute".
std::filesystem::path defaultProfileDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "owlroute";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "owlroute";
    // With neither variable usable the folder is relative, so progress depends on the directory
    // the game is started from.
    return std::filesystem::path(".owlroute");
}

namespace {

// True when the whole text is one number that fits an int: "12x", "" and "99999999999" all fail.
// std::from_chars does not accept a leading plus, so it is stripped first; a lone "+" then leaves
// nothing to parse and fails too.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The end test refuses trailing text and input with no number in it. isfinite refuses "inf"
    // and "nan", which strtof accepts, and "1e99", which overflows a float to infinity.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

// Returns an empty string on success and the error message otherwise. On failure `out` may already
// hold the key or a value, so use it only after an empty return.
std::string parsePrefAssignment(const std::string& text, PrefAssignment& out) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return "--pref expects KEY=VALUE, got \"" + echoed(text) + "\"";
    // The split is at the first '='. "KEY=" gets this far with an empty value, which both number
    // parsers then refuse.
    out.key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    const auto key = findPrefKey(out.key);
    if (!key) return "--pref: unknown key \"" + echoed(out.key) + "\"";
    out.isFloat = key->type == PrefType::Float;
    if (out.isFloat) {
        if (!parseFloat(value, out.floatValue))
            return "--pref: \"" + out.key + "\" holds a number, got \"" + echoed(value) + "\"";
    } else if (!parseInt(value, out.intValue)) {
        return "--pref: \"" + out.key + "\" holds a whole number, got \"" + echoed(value) + "\"";
    }
    // Widening to double lets one comparison serve both types; the bounds themselves are accepted.
    const double given = out.isFloat ? out.floatValue : out.intValue;
    if (given < key->lowest || given > key->highest)
        return "--pref: \"" + out.key + "\" holds " + prefRangeText(*key) + ", got \"" +
               echoed(value) + "\"";
    return {};
}

std::string prefRangeText(const PrefKey& key) {
    // std::to_string writes a double with six decimals, so the trailing zeros are trimmed:
    // "0.500000" becomes "0.5". The decimal point stops the trimming, so "10.000000" becomes "10."
    // and then "10", not "1".
    auto number = [&key](double v) {
        if (key.type == PrefType::Int) return std::to_string(static_cast<long long>(v));
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.')) text.pop_back();
        return text;
    };
    // The ends of the 32-bit range mean no limit on that side. This test has to come before the
    // next one: a key open at both ends meets both, and would otherwise read "-2147483648 or
    // more".
    if (key.lowest <= -2147483648.0) return "any whole number";
    if (key.highest >= 2147483647.0) return number(key.lowest) + " or more";
    return number(key.lowest) + " to " + number(key.highest);
}

std::string prefKeyList() {
    std::string text =
        "Keys for --pref KEY=VALUE. Levels count from 0 here (\"SelectedLevel=0\" is level 1),\n"
        "while --levels counts from 1 as the player does.\n\n";
    // A row has to stay under 256 characters with its line break, since snprintf cuts off what
    // does not fit. The header and the rows use the same format string, which keeps the columns
    // aligned.
    char line[256];
    std::snprintf(line, sizeof line, "  %-26s %-6s %-8s %-17s %s\n", "KEY", "TYPE", "DEFAULT",
                  "RANGE", "MEANING");
    text += line;
    for (const PrefKey& key : listedPrefKeys()) {
        const bool isInt = key.type == PrefType::Int;
        // %s needs terminated text, so the name and meaning are copied into strings; these
        // temporaries live until the call has returned.
        std::snprintf(line, sizeof line, "  %-26s %-6s %-8s %-17s %s\n",
                      std::string(key.name).c_str(), isInt ? "int" : "float",
                      (isInt ? std::to_string(static_cast<int>(key.defaultValue)) : "1.0").c_str(),
                      prefRangeText(key).c_str(), std::string(key.meaning).c_str());
        text += line;
    }
    // Drops the last row's line break, so the text ends without one like the other outputs.
    text.pop_back();
    return text;
}

// Options are bound either straight to a field of `o` or to a local that is converted after the
// parse. The exit code is set where the run should stop: 0 for help, version and the preference
// list, 2 for bad input. On success it is left untouched.
CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    RunOptions& o = result.options;

    CLI::App app{"Owl Route: drive the night bus through the city's fifteen routes.", "owlroute"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", "owlroute " OWL_VERSION, "Print the version and exit");
    app.footer(
        "Exit status: 0 the run ended normally; 1 the autopilot did not finish its levels;\n"
        "2 bad input, a profile in use by another game, or an output over an input, refused\n"
        "before anything is written; 3 the run ended with progress not saved (the store could\n"
        "not be written again before the end, e.g. a full disk or the file locked elsewhere).");
    // `network` and `ads` need their initial values here because default_str only changes the help
    // text. The other strings start empty, which later stands for "not given".
    std::string profile, network = "online", ads = "simulated", adsConfig, screen, script, trace,
                         size, screenshots, settings, replay;
    bool windowed = false, noVsync = false;
    std::string levelsConfig, busesConfig, cityConfig, levelRange;
    std::vector<std::string> prefs;
    double maxSeconds = -1;

    app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
    app.add_option("--profile", profile, "Folder of the player's progress")
        ->default_str(defaultProfileDir().string());
    app.add_option("--pref", prefs,
                   "Store a preference before the game starts (KEY=VALUE; --list-prefs lists "
                   "the keys, whose levels count from 0)")
        ->take_all();
    bool listPrefs = false;
    app.add_flag("--list-prefs", listPrefs,
                 "Print every --pref key with its type, default and range, and exit");
    app.add_option("--network", network, "Network reachability the game sees")
        ->check(CLI::IsMember({"online", "offline"}))
        ->default_str("online");
    app.add_option("--ads", ads, "Ad networks: simulated, or answered by the script")
        ->check(CLI::IsMember({"simulated", "scripted"}))
        ->default_str("simulated");
    app.add_option("--ads-config", adsConfig, "Ad settings file in place of assets/ads.json")
        ->check(CLI::ExistingFile);
    app.add_option("--levels-config", levelsConfig, "Level file in place of assets/levels.json")
        ->check(CLI::ExistingFile);
    app.add_option("--buses-config", busesConfig, "Bus file in place of assets/buses.json")
        ->check(CLI::ExistingFile);
    app.add_option("--city-config", cityConfig, "City file in place of assets/city.json")
        ->check(CLI::ExistingFile);
    // The pointer is kept because --replay excludes this flag, so the flag has to be added before
    // --replay; the same goes for --script.
    auto* autopilotFlag =
        app.add_flag("--autopilot", o.autopilot,
                     "Let the autopilot play: from the splash through the menus and the levels");
    app.add_option("--levels", levelRange,
                   "The levels the autopilot plays, A-B as the player numbers them (1-15; "
                   "SelectedLevel and UnlockLevel count from 0)");
    app.add_option("--scene", o.scene, "Start on this build index (0 splash, 1 menu, 2 driving)")
        ->check(CLI::Range(0, 2))
        ->default_val(0);
    // The size shown is help text only. Without the option `screen` stays empty and RunOptions
    // keeps its own initial size, so the two have to be changed together.
    app.add_option("--screen", screen, "Device screen size, WxH")->default_str("1280x720");
    app.add_option("--system-memory", o.systemMemoryMB, "Device memory in MB")
        ->check(CLI::PositiveNumber)
        ->default_val(4096);
    auto* scriptOption =
        app.add_option("--script", script, "Run a scenario script")->check(CLI::ExistingFile);
    app.add_option("--trace", trace, "Write the trace, one JSON object per line");
    app.add_option("--replay", replay,
                   "Play a recorded level run back (from the profile's replays folder); the "
                   "profile is not changed")
        ->check(CLI::ExistingFile)
        ->excludes(scriptOption)
        ->excludes(autopilotFlag);
    auto* maxSecondsOption =
        app.add_option("--max-seconds", maxSeconds, "End the run after this much game time");
    app.add_option("--seed", o.seed, "Seed of the game's random numbers")->default_val(1);
    app.add_option("--refresh", o.refreshRate, "Display refresh rate in Hz (headless clock)")
        ->check(CLI::Range(1, 1000))
        ->default_val(60);
    auto* fullscreen =
        app.add_flag("--fullscreen", o.fullscreen, "Play in desktop fullscreen (F11 toggles)");
    app.add_flag("--windowed", windowed, "Play in a window (the default)")->excludes(fullscreen);
    app.add_option("--size", size, "Window size, WxH")->default_str("1280x720");
    app.add_flag("--no-vsync", noVsync, "Draw frames as fast as possible (for measuring)");
    app.add_option("--settings", settings,
                   "Desktop settings file to read and write (a window's default: "
                   "$XDG_CONFIG_HOME/owlroute/settings.json; headless runs use none unless given)");
    app.add_option("--screenshots", screenshots,
                   "Save a PNG into this folder at each scene load, panel shown and every 5 s");
    app.add_flag("--frame-stats", o.frameStats,
                 "Print the median frame rate, the 99th percentile frame time, the share of\n"
                 "frames drawn below full size and the resident memory at the end");
    app.add_flag("--full-resolution", o.fullResolution,
                 "Draw the scene at the window's full size always (dynamic resolution off)");
    app.add_flag("--print-prefs", o.printPrefs,
                 "Print every stored preference as one JSON object and exit");

    // CLI11's help and version exceptions derive from ParseError, so they have to be caught first
    // or --help would end with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.exitCode = 0;
        result.output = "owlroute " OWL_VERSION;
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        // CLI11's messages quote what was given: printable, on one line.
        result.output = printableLine(std::string("owlroute: ") + e.what());
        return result;
    }

    // Returns a copy of the result, including the options filled in so far; the exit code marks
    // them as not to be used.
    auto fail = [&](const std::string& message) {
        result.exitCode = 2;
        result.output = printableLine("owlroute: " + message);
        return result;
    };
    // Comes before the hand-written checks, so the list is printed even beside a --size that would
    // be refused below. Errors CLI11 finds still come first.
    if (listPrefs) {
        result.exitCode = 0;
        result.output = prefKeyList();
        return result;
    }
    // Whether the option was given is read from its count, as -1 could also be typed. Writing the
    // test as a negated "above 0" refuses NaN as well, since NaN compares false.
    if (maxSecondsOption->count() && !(maxSeconds > 0 && std::isfinite(maxSeconds)))
        return fail("--max-seconds must be above 0, got \"" +
                    echoed(maxSecondsOption->results().front()) + "\"");

    // An empty name looks the same as no option in `profile`; the count tells them apart, so that
    // `--profile ""` is refused instead of quietly using the default folder.
    if (app.count("--profile") && profile.empty())
        return fail("--profile needs the name of a folder");
    o.profileDir = profile.empty() ? defaultProfileDir() : std::filesystem::path(profile);
    // IsMember has already refused other words, so whatever is not "offline" is "online"; the ads
    // choice below relies on the same check.
    o.network = network == "offline" ? NetworkReachability::NotReachable
                                     : NetworkReachability::ViaLocalAreaNetwork;
    o.ads = ads == "scripted" ? AdBackend::Scripted : AdBackend::Simulated;
    if (!adsConfig.empty()) o.adsConfig = adsConfig;
    if (!levelsConfig.empty()) o.levelsConfig = levelsConfig;
    if (!busesConfig.empty()) o.busesConfig = busesConfig;
    if (!cityConfig.empty()) o.cityConfig = cityConfig;
    if (!levelRange.empty()) {
        const auto dash = levelRange.find('-');
        int first = 0, last = 0;
        // A lone number is a range of one: "5" gives 5 to 5, and "3-7" gives 3 to 7. "-3" and "3-"
        // leave one side empty, which parseInt refuses.
        const bool single = dash == std::string::npos && parseInt(levelRange, first);
        if (single) last = first;
        if ((!single &&
             (dash == std::string::npos || !parseInt(levelRange.substr(0, dash), first) ||
              !parseInt(levelRange.substr(dash + 1), last))) ||
            first < 1 || last > 15 || first > last)
            return fail("--levels expects A-B with 1 <= A <= B <= 15, got \"" + echoed(levelRange) +
                        "\"");
        // The pair stays as the player counts, from 1, while AutopilotRun takes indexes from 0.
        // The limit of 15 is fixed in the check above and in the help texts, not read from the
        // level file.
        o.levelRange = std::make_pair(first, last);
    }
    if (!screen.empty()) {
        // The split is at the first lowercase 'x', so "1280x720x2" fails on its second half,
        // "720x2". The order of the tests matters: the sizes are compared only once both have
        // parsed.
        const auto x = screen.find('x');
        if (x == std::string::npos || !parseInt(screen.substr(0, x), o.screenWidth) ||
            !parseInt(screen.substr(x + 1), o.screenHeight) || o.screenWidth <= 0 ||
            o.screenHeight <= 0 || o.screenWidth > 16384 || o.screenHeight > 16384)
            return fail("--screen expects WIDTHxHEIGHT in pixels, got \"" + echoed(screen) + "\"");
    }
    if (!size.empty()) {
        const auto x = size.find('x');
        if (x == std::string::npos || !parseInt(size.substr(0, x), o.windowWidth) ||
            !parseInt(size.substr(x + 1), o.windowHeight) || o.windowWidth < 320 ||
            o.windowHeight < 180 || o.windowWidth > 16384 || o.windowHeight > 16384)
            return fail("--size expects WIDTHxHEIGHT of at least 320x180, got \"" + echoed(size) +
                        "\"");
    }
    o.vsync = !noVsync;
    // What the command line says of the window outranks the settings file for this run.
    o.sizeGiven = app.count("--size") > 0;
    // --windowed counts as a choice too, so it can override a settings file that asks for
    // fullscreen.
    o.fullscreenGiven = o.fullscreen || windowed;
    // Vsync can only be switched off here; without the flag the command line makes no claim about
    // it.
    o.vsyncGiven = noVsync;
    if (app.count("--settings") && settings.empty())
        return fail("--settings needs the name of a file");
    if (!settings.empty()) o.settingsFile = settings;
    if (!screenshots.empty()) o.screenshots = screenshots;
    // Assignments keep the order they were typed in, repeated keys included. The first bad one
    // refuses the whole command line, and as nothing is stored here, the good ones before it have
    // no effect.
    for (const std::string& text : prefs) {
        PrefAssignment assignment;
        if (std::string error = parsePrefAssignment(text, assignment); !error.empty())
            return fail(error);
        o.prefs.push_back(assignment);
    }
    if (!script.empty()) o.script = script;
    if (!trace.empty()) o.trace = trace;
    if (!replay.empty()) o.replay = replay;
    if (maxSecondsOption->count()) o.maxSeconds = maxSeconds;
    return result;
}

}  // namespace owl
