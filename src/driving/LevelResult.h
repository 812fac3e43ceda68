#pragma once
// The result line of the win or the fail panel: how long the drive took and how many of the
// level's allowed hits it spent; on the fail panel, that the hits ran out. Written when the
// panel is first shown.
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
};

}  // namespace owl
