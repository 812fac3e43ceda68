/*
 * Sets up a level run in one pass when the driving scene starts, then leaves a story coroutine and
 * a per-frame network check running. The level index is read and clamped first, because the level
 * object, bus start, destination, hit allowance, buttons and rain all depend on it. The top bar
 * and driving controls stay hidden until the story coroutine ends. The per-level lists may be
 * shorter than the level list, so lookups in them check the index and fall back to an empty text
 * or zero.
 */
#include "driving/GameplayManager.h"

#include <algorithm>

#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/DestinationDisplay.h"
#include "driving/NumberFormat.h"
#include "shell/GameTags.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace owl {

GameplayManager::~GameplayManager() {
    // If another controller has already registered itself, destroying this one must leave that
    // registration in place.
    if (instance == this) instance = nullptr;
}

int GameplayManager::clampedLevel(int stored) const {
    // Only an altered store holds a level outside the list; play the nearest real one.
    const int last = std::max(0, static_cast<int>(levels.size()) - 1);
    // With 10 levels, a stored 14 becomes 9 and a stored -3 becomes 0. An empty list gives last =
    // 0, which keeps the upper bound from falling below the lower one.
    return std::clamp(stored, 0, last);
}

SceneObject* GameplayManager::currentLevelObject() const noexcept {
    // clampedLevel returns 0 even for an empty list, so the index still has to be checked here.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<std::size_t>(currentLevel)];
}

void GameplayManager::onStart() {
    instance = this;
    registerGrant(this);
    PreferenceStore& store = PreferenceStore::of(engine());
    setActive(city, true);
    currentLevel = clampedLevel(store.getInt(keys::SelectedLevel, 0));
    SceneObject* level = currentLevelObject();
    setActive(level, true);
    if (levelText) levelText->setText("LEVEL  " + std::to_string(currentLevel + 1));

    const int storedBus = store.getInt(keys::SelectedBus, 0);
    if (!busPrefabs.empty() && level && level->child(1)) {
        const int bus = std::clamp(storedBus, 0, static_cast<int>(busPrefabs.size()) - 1);
        // The level's child at index 1 supplies the bus's start pose. Without it no bus is
        // spawned, which is why other methods test spawnedBus before use.
        const SceneObject* start = level->child(1);
        spawnedBus = &engine().instantiate(*busPrefabs[static_cast<std::size_t>(bus)],
                                           start->position(), start->rotation());
        if (auto* display = spawnedBus->getComponent<DestinationDisplay>()) {
            const auto index = static_cast<std::size_t>(currentLevel);
            display->show(DestinationDisplay::routeText(
                currentLevel, index < destinations.size() ? destinations[index] : ""));
        }
    }

    respawnTransform = engine().findByTag(tag::kResetPoint);
    const auto allowanceIndex = static_cast<std::size_t>(currentLevel);
    remainingHits = allowanceIndex < hitsAllowed.size()
                        ? static_cast<float>(hitsAllowed[allowanceIndex])
                        : 0.0f;
    // Needs currentLevel and remainingHits to be set already; at the full allowance it writes 100.
    writeHitsGauge(true);
    setActive(topUI, false);
    setActive(controllerButtons, false);
    startRoutine(ShowStoryText());
    if (currentLevel >= kLastLevelIndex) {
        setActive(nextLevelButton, false);
        setActive(failedSkipLevelButton, false);
        setActive(failedNextLevelButton, false);
    }
    if (!rainsOn(currentLevel)) {
        setActive(rainEffect, false);
        setActive(rainParticles, false);
    }
}

void GameplayManager::writeHitsGauge(bool plainFormat) {
    if (!hitsText) return;
    const auto index = static_cast<std::size_t>(currentLevel);
    // The loader refuses allowances below 1; a missing entry shows the gauge as spent.
    const float allowed =
        index < hitsAllowed.size() ? static_cast<float>(hitsAllowed[index]) : 0.0f;
    // With 3 hits left of 4 allowed, 3 / 4 * 100 gives 75. The test on allowed also prevents a
    // division by zero.
    const float value = allowed > 0.0f ? remainingHits / allowed * 100.0f : 0.0f;
    hitsText->setText(plainFormat ? plainNumber(value) : patternZero(value));
}

TimedRoutine GameplayManager::ShowStoryText() {
    auto line = [this](const std::string& text) {
        if (storyText) storyText->setText(text);
    };
    auto own = [this]() -> std::string {
        const auto index = static_cast<std::size_t>(currentLevel);
        return index < storyTextsList.size() ? storyTextsList[index] : std::string();
    };
    if (currentLevel == 0) {
        line(
            "The World is sleeping but this city is awake. It's a lively midnight of weekend. "
            "People are coming out of their homes to enjoy the aura of this city.");
        co_await waitGameSeconds(4);
        line(
            "The chief of city's public transport has given you the responsibility to serve the "
            "passengers this vibrant night. Lets get started.");
        co_await waitGameSeconds(4);
        line(own());
        co_await waitGameSeconds(3);
    } else {
        line(own());
        co_await waitGameSeconds(3);
    }
    // Hiding the parent takes the whole story panel away. The first level gets here after 4 + 4 +
    // 3 = 11 game seconds, the others after 3.
    if (storyText) setActive(storyText->object().parent(), false);
    setActive(topUI, true);
    setActive(controllerButtons, true);
}

void GameplayManager::onFrame() {
    // Testing activeSelf avoids activating an open menu again every frame. This check only opens
    // the menu; it does not close it when the network returns.
    if (!engine().app().reachable() && connectivityMenu && !connectivityMenu->activeSelf())
        connectivityMenu->setActive(true);
}

}  // namespace owl
