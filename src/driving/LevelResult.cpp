#include "driving/LevelResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/SceneObject.h"
#include "driving/DrivingHud.h"
#include "driving/GameplayManager.h"
#include "ui/Text.h"

namespace owl {

std::string LevelResult::resultLine(bool failed, float seconds, int hitsSpent, int hitsAllowed) {
    const int whole = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d", whole / 60, whole % 60);
    std::string line = std::string("TIME  ") + time + "      HITS  " + std::to_string(hitsSpent) +
                       " OF " + std::to_string(hitsAllowed);
    return failed ? "THE HITS RAN OUT      " + line : line;
}

void LevelResult::onStart() {
    GameplayManager* manager = GameplayManager::instance;
    if (!resultText || !manager) return;
    const auto index = static_cast<std::size_t>(manager->currentLevel);
    const int allowed = index < manager->hitsAllowed.size() ? manager->hitsAllowed[index] : 0;
    const int spent =
        allowed - static_cast<int>(std::lround(std::max(0.0f, manager->remainingHits)));
    resultText->setText(resultLine(failed, hud ? hud->drivenSeconds() : 0.0f, spent, allowed));
}

}  // namespace owl
