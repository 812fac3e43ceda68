#pragma once
// The result lines of the win or the fail panel: how long the drive took, how many of the
// level's allowed hits it spent and how many passengers the bus carried; on the fail panel, that
// the hits ran out. Written when the panel is first shown.
#include <string>

#include "core/Component.h"

namespace owl {

class DrivingHud;
class Text;

class LevelResult : public ComponentOf<LevelResult> {
  public:
    LevelResult() = default;
    explicit LevelResult(bool failed) : failed(failed) {}

    bool failed = false;
    Ref<Text> resultText;
    Ref<DrivingHud> hud;  // keeps the time driven

    void onStart() override;

    [[nodiscard]] static std::string resultLine(bool failed, float seconds, int hitsSpent,
                                                int hitsAllowed);
    // The second line: the passengers who boarded or got off at the finish stop.
    [[nodiscard]] static std::string passengersLine(int carried);
    // Passengers carried on a level of that index: those waiting at its stop board on a win,
    // two get off on the levels where riders alight; none on a failure.
    [[nodiscard]] static int passengersCarried(bool failed, int level, int waiting);
};

}  // namespace owl
