#pragma once
// A recorded run: how the program started (seed, device, the stored progress, the command
// line's preferences) and everything the player did from the first frame, frame by frame, up to
// the end of one level run; with that level run's summary (level, bus and its tuning, result,
// time driven, checkpoint times, the bus's path for a ghost) and a digest of where the bus
// stood at its end, so a playback that goes another way is caught.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunOptions.h"
#include "physics/PlayerInput.h"
#include "store/PrefBackend.h"

namespace owl {

struct ReplayStart {
    std::uint64_t seed = 1;
    int refreshRate = 60;
    int screenWidth = 1280, screenHeight = 720;
    int systemMemoryMB = 4096;
    bool online = true;
    bool scriptedAds = false;
    int scene = 0;
    std::map<std::string, PrefValue> storedPrefs;  // the store as the run opened it
    std::vector<PrefAssignment> prefs;             // `--pref`, written before the first scene
};

// One thing the player (or a script, or the autopilot) did, before frame `frame` ran.
struct ReplayEvent {
    enum class Kind : std::uint8_t {
        Press = 1,     // button `index` (in scene order), its handler `words`
        Release,       // button `index`, its handler `words`
        Slide,         // slider `index` set to `value`
        Scroll,        // list `index` set to `value`
        CloseAd,       // the ad on screen closed early
        Network,       // reachability: `flag` online
        Command,       // a script's `ad` or `teleport` line, `words`; or `keyName KEY`, the
                       // key a settings page took as chosen this frame
        Error,         // a script line that could not be carried out: its `error` trace text
        Quit,          // the program was told to end
        Driving,       // the driving input: `value` throttle, `value2` steer, `flag` brake
        Player,        // the devices' input handed to the game: `player`
        FrameSeconds,  // the frames from here last `seconds` (0: the headless clock's step)
        Ghost,         // the level run just begun races the best run in `words` (ReplayFile)
        // The autopilot is at the wheel (`flag`) from this frame on: it looks at the road each
        // frame, before any input of the frame is handed over.
        Autopilot,
        // From this frame the driving input is the autopilot's, each frame it writes one, up to
        // the next `Driving`: its steering changes every frame, and so needs no record.
        AutopilotInput,
    };
    std::uint32_t frame = 0;
    Kind kind = Kind::Quit;
    std::uint32_t index = 0;
    float value = 0, value2 = 0;
    bool flag = false;
    double seconds = 0;
    std::string words;
    PlayerInput player;
};

// The command event that carries the key a settings page took as chosen.
inline constexpr std::string_view kKeyNameCommand = "keyName";

struct GhostPose {
    float x = 0, y = 0, z = 0;
    float yaw = 0;  // radians about +y
};

enum class LevelOutcome : std::uint8_t { Left = 0, Finished = 1, Failed = 2 };

struct LevelRunSummary {
    int level = -1;  // index, 0-14; -1 when the run never reached a level
    int bus = 0;     // 1-3
    float engineTorque = 0, angularDrag = 0;
    LevelOutcome outcome = LevelOutcome::Left;
    float drivenSeconds = 0;             // the HUD's time driven when the level ended
    std::uint32_t startFrame = 0;        // the frame whose end loaded the level
    std::uint32_t endFrame = 0;          // frames the playback runs
    std::vector<float> checkpointTimes;  // time driven at each checkpoint passed
    static constexpr int kPosesPerSecond = 10;
    std::vector<GhostPose> path;  // the bus, kPosesPerSecond times a second of driving
    std::uint64_t endDigest = 0;  // where the bus stood after its last frame
};

struct Replay {
    std::string gameVersion;
    std::uint64_t dataDigest = 0;  // the game's data files the run was played on
    ReplayStart start;
    LevelRunSummary level;
    std::vector<ReplayEvent> events;  // in the order they happened
};

}  // namespace owl
