/*
 * Compares the paths a run would write with those it would read, and words the refusal when they
 * meet. The options are first turned into a list of input files, each with a phrase for the
 * message. Each output given is then checked in resolved form against every input file and the
 * folder directly holding it. The first clash found is returned, trace before screenshots.
 */
#include "app/OutputPaths.h"

#include <system_error>
#include <vector>

#include "app/SettingsFile.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/CityPlan.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "store/SqlitePrefBackend.h"

namespace owl {

namespace {

// The path as the file system resolves it, links and ".." included, so two spellings of one
// file compare equal; a path that does not exist yet resolves as far as it does.
std::filesystem::path resolved(const std::filesystem::path& path) {
    // With an error code these calls report failure instead of throwing; a path that cannot be
    // resolved is then only tidied as text, its links not followed.
    std::error_code ec;
    auto result = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : result;
}

struct Input {
    std::filesystem::path file;
    std::string what;
};

std::vector<Input> inputsOf(const RunOptions& o) {
    const std::filesystem::path store = o.profileDir / SqlitePrefBackend::kFileName;
    // SQLite keeps its write-ahead log and shared memory beside the database under these suffixes;
    // concat adds them to the file name, where / would start a new path component.
    std::vector<Input> inputs = {
        {store, "the player's stored progress"},
        {std::filesystem::path(store).concat("-wal"), "the player's stored progress"},
        {std::filesystem::path(store).concat("-shm"), "the player's stored progress"},
        {o.adsConfig.value_or(AdsConfig::defaultPath()), "a data file"},
        {o.levelsConfig.value_or(LevelCatalog::defaultPath()), "a data file"},
        {o.busesConfig.value_or(BusCatalog::defaultPath()), "a data file"},
        {o.cityConfig.value_or(CityPlan::defaultPath()), "a data file"},
        {UiLayoutFile::defaultPath(), "a data file"},
    };
    if (o.script) inputs.push_back({*o.script, "the script"});
    // The player's settings file, where this run reads it.
    if (o.settingsFile || !o.headless)
        inputs.push_back(
            {o.settingsFile.value_or(SettingsFile::defaultPath()), "the player's settings"});
    return inputs;
}

}  // namespace

std::string outputsOverwritingInputs(const RunOptions& options) {
    const std::vector<Input> inputs = inputsOf(options);
    if (options.trace) {
        const auto trace = resolved(*options.trace);
        for (const Input& input : inputs) {
            if (trace == resolved(input.file))
                return "--trace " + options.trace->string() + " would overwrite " + input.what;
            // Only the direct folder counts: with an input /p/a.json, a trace named /p is refused,
            // while /p/t.txt passes.
            if (trace == resolved(input.file.parent_path()))
                return "--trace " + options.trace->string() + " is the folder of " + input.what;
        }
    }
    if (options.screenshots) {
        const auto folder = resolved(*options.screenshots);
        for (const Input& input : inputs) {
            if (folder == resolved(input.file))
                return "--screenshots " + options.screenshots->string() + " is " + input.what;
            if (folder == resolved(input.file.parent_path()))
                return "--screenshots " + options.screenshots->string() + " is the folder of " +
                       input.what;
        }
    }
    return {};
}

}  // namespace owl
