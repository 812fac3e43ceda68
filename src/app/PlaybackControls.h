#pragma once
// The player's hands on a replay being played: P pauses and resumes (so does the window losing
// focus, which only pauses), R steps the speed from 1x to 2x, 4x and back (a picture every 2nd or
// 4th frame), Escape leaves. Headless there are no devices and every frame is played at once.
#include <cstdint>

namespace owl {

class MainLoop;
class ReplayPlayer;
class ScenarioRunner;
class Text;

class PlaybackControls {
  public:
    enum class Ended { Played, Left };

    // Plays every recorded frame, or until the player leaves. The frames before `shownFrom` run
    // without a picture (the menus before the level run watched). `keyLine`, when given, names
    // the keys and shows the speed.
    static Ended play(MainLoop& loop, ReplayPlayer& player, ScenarioRunner& runner,
                      Text* keyLine = nullptr, std::uint32_t shownFrom = 0);
};

}  // namespace owl
