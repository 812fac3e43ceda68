#pragma once
// The lit route board of a bus: amber lamps on dark panels above the windscreen, by the door and
// on the rear, showing the level's number and destination ("4  HARBOUR ROAD"), or the garage's
// "NOT IN SERVICE". The panels are children of the bus built with its model, each facing out
// along its own forward (+z); `show` lights their lamps. Only a picture: a run without a window
// lights nothing, so the lamps cost a headless run neither time nor trace lines.
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Component.h"
#include "core/Ref.h"

namespace owl {

class DestinationDisplay : public ComponentOf<DestinationDisplay> {
  public:
    static constexpr const char* kGarageText = "NOT IN SERVICE";
    static constexpr Color kPanelColor{0.015f, 0.015f, 0.02f, 1.0f};
    // The panel's own faint amber: from afar, where its lamps are too small to draw, the board
    // still reads as lit.
    static constexpr Color kPanelGlow{0.3f, 0.17f, 0.03f, 1.0f};
    static constexpr Color kLampColor{1.0f, 0.62f, 0.12f, 1.0f};
    static constexpr Color kLampGlow{4.0f, 2.3f, 0.4f, 1.0f};
    // The lamps' share of the panel's height, and of its width at most.
    static constexpr float kFillHeight = 0.86f, kFillWidth = 0.96f;
    // A lit block is this much of a lamp's pitch short of its neighbours, so the lamps show.
    static constexpr float kLampGap = 0.12f;

    // What a bus on level `levelIndex` (from 0) shows: its number, two spaces and the
    // destination in capitals; the number alone for a level with no destination.
    [[nodiscard]] static std::string routeText(int levelIndex, std::string_view destination);
    // The route number at the start of `text`; empty when it starts with none.
    [[nodiscard]] static std::string routeNumber(std::string_view text);

    // The panels, in the order front, side, rear; a panel in `numberOnly` shows the route number
    // alone (the whole text when there is no number).
    std::vector<ObjectRef> panels;
    std::vector<ObjectRef> numberOnly;

    void show(std::string text);
    [[nodiscard]] const std::string& text() const noexcept { return text_; }

    // Lights `text` on `panel`, fitted to its dark backing shape (the panel's MeshShape), on a
    // child "lamps" of its own.
    static void light(SceneObject& panel, std::string_view text);

  private:
    std::string text_;
};

}  // namespace owl
