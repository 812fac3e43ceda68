/*
 * Turns script text into checked commands, or into one error and no commands. loadScenarioScript
 * reads a file up to a size bound and passes the text to parseScenarioScript, which cuts comments,
 * splits each line into words and looks the first one up in a table of shapes. A shape gives the
 * argument counts, the usage text and a check that returns the problem, empty when there is none.
 * The first bad line ends the parse. ScenarioRunner converts the arguments without testing them
 * again, so its handlers depend on what is accepted here.
 */
#include "app/ScenarioScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "adnetworks/AdTypes.h"
#include "app/TeleportCommand.h"
#include "scenes/DataLimits.h"
#include "scenes/InputText.h"

namespace owl {

namespace {

// Both bounds are included. The whole text must be used up, so `5x` fails, and isfinite turns down
// `inf` and `nan`, which strtod reads as numbers.
bool isNumber(const std::string& text, double minValue, double maxValue) {
    // On empty text strtod stops where it began, which is also the end, so the test below would
    // take it for a 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && value >= minValue &&
           value <= maxValue;
}

// from_chars reports a value too big for the type as an error, where atoll has no way to. `12.5`
// stops at the point and fails the end test; empty text fails with an error code.
bool isCount(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0 &&
           value <= limits::kFrames;
}

std::string tooLarge() {
    return "is larger than " + std::to_string(limits::kScriptBytes) + " bytes";
}

bool isSeconds(const std::string& text) {
    return isNumber(text, 0, limits::kWaitSeconds);
}

// "SECONDS must be a number from 0 to 3600".
std::string secondsProblem() {
    // A stream prints a floating-point 3600 as 3600, where std::to_string would give 3600.000000.
    std::ostringstream out;
    out << "SECONDS must be a number from 0 to " << limits::kWaitSeconds;
    return out.str();
}

// A picture's name: a plain file name, so a script cannot write outside the pictures folder.
bool isPictureName(const std::string& text) {
    // Refusing a leading dot also rules out `.` and `..`; a slash fails the character test below.
    if (text.empty() || text.size() > 100 || text.front() == '.') return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        // isalnum is undefined for negative values other than EOF and char may be signed, hence
        // the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

// Negative numbers pass. The value must fit an int, because ScenarioRunner::click reads it back
// with atoi.
bool isInteger(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The table asks for three to five words before this runs, so the first three exist; each branch
// tests the count before it reads a fourth or fifth. A known command with the wrong count falls
// through to the full usage at the end.
std::string checkAdCommand(const std::vector<std::string>& a) {
    auto isKind = [](const std::string& k) { return admobKindFromName(k).has_value(); };
    const std::string kinds =
        "KIND must be largeBanner, interstitialMain, interstitialGame, interstitialRewarded or "
        "rewardedVideo";
    if (a[0] == "nimbo" && a.size() == 4 && a[1] == "ready")
        return a[3] == "yes" || a[3] == "no" ? "" : "expected \"ad nimbo ready PLACEMENT yes|no\"";
    if (a[0] == "nimbo" && a.size() == 3 && a[1] == "result")
        return nimboShowResultFromName(a[2])
                   ? ""
                   : "expected \"ad nimbo result finished|skipped|failed\"";
    if (a[0] == "admob" && a.size() == 4 && a[1] == "load") {
        if (!isKind(a[2])) return kinds;
        return a[3] == "ok" || a[3] == "fail" ? "" : "expected \"ad admob load KIND ok|fail\"";
    }
    if (a[0] == "admob" && (a.size() == 4 || a.size() == 5) && a[1] == "event") {
        if (!isKind(a[2])) return kinds;
        const auto event = admobEventFromName(a[3]);
        // Started is an event value too, but a script may not raise it, so it gets the same
        // message as an unknown name.
        if (!event || *event == AdmobEvent::Started)
            return "EVENT must be opening, closed, rewarded or left";
        return a.size() == 4 || a[4] == "thread" ? ""
                                                 : "expected \"thread\" or nothing after EVENT";
    }
    return "expected \"ad nimbo ready PLACEMENT yes|no\", \"ad nimbo result "
           "finished|skipped|failed\", \"ad admob load KIND ok|fail\" or \"ad admob event KIND "
           "opening|closed|rewarded|left [thread]\"";
}

// What a command accepts: its argument count and a check that names the problem.
struct CommandShape {
    // Both limits are included; equal ones mean an exact count.
    std::size_t minArgs, maxArgs;
    std::string usage;
    // Called only once the count is within the limits, so it may read the first minArgs words
    // without asking.
    std::function<std::string(const std::vector<std::string>&)> check;
};

const std::map<std::string, CommandShape>& shapes() {
    // Built on the first call and shared by the later ones.
    static const std::map<std::string, CommandShape> table{
        {"wait",
         {1, 1, "wait SECONDS",
          [](const auto& a) { return isSeconds(a[0]) ? "" : secondsProblem(); }}},
        {"frames",
         {1, 1, "frames N",
          [](const auto& a) {
              return isCount(a[0])
                         ? ""
                         : "N must be a whole number from 0 to " + std::to_string(limits::kFrames);
          }}},
        {"click",
         {1, 2, "click HANDLER [ARG]",
          [](const auto& a) {
              return a.size() < 2 || isInteger(a[1]) ? "" : "ARG must be a whole number";
          }}},
        {"slide",
         {2, 2, "slide OBJECT VALUE",
          [](const auto& a) { return isNumber(a[1], -1e9, 1e9) ? "" : "VALUE must be a number"; }}},
        {"network",
         {1, 1, "network online|offline",
          [](const auto& a) {
              return a[0] == "online" || a[0] == "offline" ? "" : "expected online or offline";
          }}},
        {"drive",
         {3, 3, "drive THROTTLE STEER SECONDS",
          [](const auto& a) -> std::string {
              // The lambda names its return type because it returns literals and a std::string
              // from separate statements, which would not deduce to one type.
              if (!isNumber(a[0], -1, 1)) return "THROTTLE must be a number from -1 to 1";
              if (!isNumber(a[1], -1, 1)) return "STEER must be a number from -1 to 1";
              return isSeconds(a[2]) ? "" : secondsProblem();
          }}},
        {"autopilot",
         {1, 1, "autopilot on|off",
          [](const auto& a) { return a[0] == "on" || a[0] == "off" ? "" : "expected on or off"; }}},
        {"ad", {3, 5, "ad nimbo|admob ...", checkAdCommand}},
        {"teleport",
         {1, 2, "teleport checkpoint N|finish|reset|obstacle N", checkTeleportArguments}},
        {"screenshot",
         {1, 1, "screenshot NAME",
          [](const auto& a) {
              return isPictureName(a[0])
                         ? ""
                         : "NAME must be letters, digits, '-', '_' or '.' (not first)";
          }}},
        {"tap",
         {2, 2, "tap X Y",
          [](const auto& a) {
              // The upper bound is not the screen's, which the parser has no access to; a point
              // beyond the screen passes here.
              return isNumber(a[0], 0, 1e5) && isNumber(a[1], 0, 1e5)
                         ? ""
                         : "X and Y must be numbers >= 0 (screen pixels from the top left)";
          }}},
        {"key",
         {1, 2, "key P|Escape|R|H|C [down|up]",
          [](const auto& a) {
              if (a[0] != "P" && a[0] != "Escape" && a[0] != "R" && a[0] != "H" && a[0] != "C")
                  return "NAME must be P, Escape, R, H or C";
              return a.size() == 1 || a[1] == "down" || a[1] == "up" ? "" : "expected down or up";
          }}},
        {"quit", {0, 0, "quit", [](const auto&) { return std::string(); }}},
    };
    return table;
}

}  // namespace

ParsedScript parseScenarioScript(std::string_view text) {
    ParsedScript result;
    // For callers that bring their own text; loadScenarioScript turns an oversized file away
    // before it gets here.
    if (text.size() > limits::kScriptBytes) {
        result.error = tooLarge();
        return result;
    }
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so an error names the line an editor shows, and they
        // use up the line limit as well.
        ++lineNumber;
        if (static_cast<std::size_t>(lineNumber) > limits::kScriptLines) {
            result.error = "holds more than " + std::to_string(limits::kScriptLines) + " lines";
            // Commands already read are dropped with an error, so half a script is never handed
            // on.
            result.commands.clear();
            return result;
        }
        // Cuts at the first '#' wherever it stands: `wait 2 # settle` leaves `wait 2`, and an
        // argument cannot hold that character.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ScriptCommand command;
        command.line = lineNumber;
        // Nothing is left on a blank or comment-only line, so it adds no command.
        if (!(words >> command.name)) continue;
        for (std::string word; words >> word;) command.args.push_back(word);
        const auto& table = shapes();
        const auto shape = table.find(command.name);
        // Returns a copy of `result`, so each use must be returned itself to end the parse.
        auto fail = [&](const std::string& why) {
            result.error = printableLine("line " + std::to_string(lineNumber) + ": " + why);
            result.commands.clear();
            return result;
        };
        // The order matters: the name finds the shape, the shape limits the count, and only then
        // may the check index the arguments.
        if (shape == table.end()) return fail("unknown command \"" + echoed(command.name) + "\"");
        if (command.args.size() < shape->second.minArgs ||
            command.args.size() > shape->second.maxArgs)
            return fail("expected \"" + shape->second.usage + "\"");
        if (std::string why = shape->second.check(command.args); !why.empty())
            return fail(command.name + ": " + why);
        result.commands.push_back(std::move(command));
    }
    return result;
}

ParsedScript loadScenarioScript(const std::string& path) {
    // Read up to the bound: a huge file or one that never ends (/dev/zero) costs no more.
    const BoundedText file = readBoundedFile(path, limits::kScriptBytes);
    ParsedScript result;
    if (!file.readError.empty()) {
        result.error =
            printableLine("cannot read script " + echoedFileName(path) + ": " + file.readError);
        return result;
    }
    // A text cut off at the bound could still parse as a shorter script, so it is refused
    // unparsed.
    if (file.tooLarge)
        result.error = tooLarge();
    else
        result = parseScenarioScript(file.text);
    // Puts the file name before a size or parse error; the read error above already carries it.
    if (!result.error.empty())
        result.error = printableLine(echoedFileName(path) + ": " + result.error);
    return result;
}

}  // namespace owl
