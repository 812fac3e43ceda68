/*
 * Fills the result panel's text once, on start, from the gameplay manager's hits and the HUD's
 * time and waiting passengers. The static helpers do the formatting and counting from their
 * arguments alone, so they can be called without a scene.
 */
#include "driving/LevelResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/SceneObject.h"
#include "driving/DrivingHud.h"
#include "driving/Finish.h"
#include "driving/GameplayManager.h"
#include "ui/Text.h"

namespace owl {

std::string LevelResult::resultLine(bool failed, float seconds, int hitsSpent, int hitsAllowed) {
    // Rounded before it is split, so 59.6 seconds reads 1:00 rather than 0:60.
    const int whole = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d", whole / 60, whole % 60);
    std::string line = std::string("TIME  ") + time + "      HITS  " + std::to_string(hitsSpent) +
                       " OF " + std::to_string(hitsAllowed);
    return failed ? "THE HITS RAN OUT      " + line : line;
}

std::string LevelResult::passengersLine(int carried) {
    return "PASSENGERS  " + std::to_string(std::max(carried, 0));
}

int LevelResult::passengersCarried(bool failed, int level, int waiting) {
    if (failed) return 0;
    switch (Finish::atTheStop(level)) {
        case Finish::AtTheStop::Board:
            return waiting;
        case Finish::AtTheStop::GetOff:
            return 2;  // the stop lets two riders off
        case Finish::AtTheStop::Nothing:
            break;
    }
    return 0;
}

void LevelResult::onStart() {
    GameplayManager* manager = GameplayManager::instance;
    if (!resultText || !manager) return;
    // A negative level turns into a huge index, so the bounds check below covers it as well.
    const auto index = static_cast<std::size_t>(manager->currentLevel);
    const int allowed = index < manager->hitsAllowed.size() ? manager->hitsAllowed[index] : 0;
    // With 3 hits allowed and 1.4 remaining, 1 is left after rounding and 2 are shown as spent.
    const int spent =
        allowed - static_cast<int>(std::lround(std::max(0.0f, manager->remainingHits)));
    const int carried =
        passengersCarried(failed, manager->currentLevel, hud ? hud->passengersWaiting() : 0);
    // Without a HUD the time reads 0:00, and nobody counts as waiting.
    resultText->setText(resultLine(failed, hud ? hud->drivenSeconds() : 0.0f, spent, allowed) +
                        "\n" + passengersLine(carried));
}

}  // namespace owl
