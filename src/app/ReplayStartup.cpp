/*
 * Computes a digest of the game's data files and converts between the run options and the start
 * that a replay carries. replayStartOf and useReplayStart mirror each other, so a field added to
 * one is needed in the other; the stored preferences are the exception, as useReplayStart does not
 * put them back.
 */
#include "app/ReplayStartup.h"

#include <fstream>
#include <iterator>

#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/CityPlan.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"

namespace owl {

// A 64-bit FNV-1a hash over the files in this fixed order; another order gives another digest. A
// file that cannot be opened adds only its end mark.
std::uint64_t gameDataDigest(const RunOptions& options) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::filesystem::path& file :
         {options.levelsConfig.value_or(LevelCatalog::defaultPath()),
          options.cityConfig.value_or(CityPlan::defaultPath()),
          options.busesConfig.value_or(BusCatalog::defaultPath()),
          options.adsConfig.value_or(AdsConfig::defaultPath()), UiLayoutFile::defaultPath()}) {
        std::ifstream in(file, std::ios::binary);
        for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would change the high bits too.
            hash ^= static_cast<unsigned char>(*it);
            hash *= 1099511628211ull;
        }
        hash = (hash ^ 0xff) * 1099511628211ull;  // a file's end, so bytes cannot move between
    }
    return hash;
}

ReplayStart replayStartOf(const RunOptions& options, std::map<std::string, PrefValue> storedPrefs) {
    ReplayStart start;
    start.seed = options.seed;
    start.refreshRate = options.refreshRate;
    start.screenWidth = options.screenWidth;
    start.screenHeight = options.screenHeight;
    start.systemMemoryMB = options.systemMemoryMB;
    start.online = options.network != NetworkReachability::NotReachable;
    start.scriptedAds = options.ads == AdBackend::Scripted;
    start.scene = options.scene;
    start.storedPrefs = std::move(storedPrefs);
    start.prefs = options.prefs;
    return start;
}

void useReplayStart(const ReplayStart& start, RunOptions& options) {
    options.seed = start.seed;
    options.refreshRate = start.refreshRate;
    options.screenWidth = start.screenWidth;
    options.screenHeight = start.screenHeight;
    options.systemMemoryMB = start.systemMemoryMB;
    // Only on or off was kept, so any kind of network comes back as ViaLocalAreaNetwork.
    options.network =
        start.online ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
    options.ads = start.scriptedAds ? AdBackend::Scripted : AdBackend::Simulated;
    options.scene = start.scene;
    options.prefs = start.prefs;
    // ReplayStart is given neither of these, so the caller's values are cleared instead of
    // carrying over.
    options.maxSeconds.reset();
    options.levelRange.reset();
}

}  // namespace owl
