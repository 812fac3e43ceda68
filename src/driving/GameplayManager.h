#pragma once
// The driving scene's controller and hub: builds the level run from the stored selections,
// plays the story lines, watches the network, and owns the run's controls (pause, resume,
// respawn, scene changes, skip level) and its sound operations. The other driving components
// reach it through `instance`.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/SkipLevelRewardGrant.h"
#include "core/Component.h"

namespace owl {

class SceneObject;
class Slider;
class Text;

class GameplayManager : public ComponentOf<GameplayManager>, public SkipLevelRewardGrant {
  public:
    GameplayManager() = default;
    GameplayManager(const GameplayManager&) = default;
    ~GameplayManager() override;

    // The controller of the loaded driving scene; set when it starts.
    static GameplayManager* instance;

    SceneObject* blackOverlay = nullptr;  // full-screen black image used for fades
    SceneObject* winMenu = nullptr;
    SceneObject* failMenu = nullptr;
    SceneObject* controllerButtons = nullptr;  // the on-screen driving controls
    SceneObject* pauseMenu = nullptr;
    SceneObject* topUI = nullptr;            // the HUD's top bar
    SceneObject* CMBrain = nullptr;          // camera rig switched on for the win cinematic
    SceneObject* nextLevelButton = nullptr;  // the win panel's
    SceneObject* spawnedBus = nullptr;
    SceneObject* city = nullptr;
    SceneObject* loadingScreen = nullptr;
    SceneObject* connectivityMenu = nullptr;
    SceneObject* BG = nullptr;  // behind the pause, win and fail panels
    SceneObject* failedSkipLevelButton = nullptr;
    SceneObject* failedNextLevelButton = nullptr;
    SceneObject* rainParticles = nullptr;
    SceneObject* rainEffect = nullptr;
    std::vector<SceneObject*> busPrefabs;  // the bus templates, in garage order
  private:
    std::vector<SceneObject*> levels;  // one object per level; only the current one is shown
  public:
    Text* levelText = nullptr;
    Text* hitsText = nullptr;
    Text* storyText = nullptr;  // its parent object is the story panel
    Slider* SFXSlider = nullptr;
    Slider* musicSlider = nullptr;
    std::int32_t currentLevel = 0;
    float remainingHits = 0;
    std::vector<std::int32_t> hitsAllowed;    // per level, each at least 1
    SceneObject* respawnTransform = nullptr;  // the "Reset Point"; checkpoints move it
  private:
    std::vector<std::string> storyTextsList;  // the story line of each level
  public:
    std::vector<SceneObject*> dropOffPassengers;  // templates of alighting passengers

    // Scene data for the two private lists.
    void setLevels(std::vector<SceneObject*> levelObjects) { levels = std::move(levelObjects); }
    void setStoryTexts(std::vector<std::string> lines) { storyTextsList = std::move(lines); }
    [[nodiscard]] const std::vector<SceneObject*>& levelObjects() const noexcept { return levels; }
    // The object of the level being played.
    [[nodiscard]] SceneObject* currentLevelObject() const noexcept;

    void onStart() override;
    // The network watch.
    void onFrame() override;
    void remapReferences(const CloneMap& map) override;

    // Writes the hits gauge: the share of the allowance left, in percent.
    void writeHitsGauge(bool plainFormat);

    // --- Run controls ---
    void PauseButton();
    void ResumeButton();
    void HomeButton();
    void ReplayButton();
    void NextLevelButton();
    void SkipLevelButton();
    void RespawnBus();
    void ExitGame();
    void GiveSkipLevelReward() override;

    // --- Sound ---
    void EnableHorn();
    void DisableHorn();
    void MuteInGame();
    void UnMuteInGame();
    void OnSFXVolumeChange();
    void OnMusicVolumeChange();

  private:
    TimedRoutine ShowStoryText();
    TimedRoutine BGOff();
    TimedRoutine GoToHome();
    TimedRoutine Restart();
    TimedRoutine LoadNextLevel();
    TimedRoutine Respawn();
    TimedRoutine changeScene(int buildIndex);
    void resetBrakeButton();
    void cameraBackOnBus();
    void playClick();
    // Writes each muteable sound's factor times `level`, in the volume table's order; the mute
    // is the same walk at level 0.
    void applyMuteableVolumes(float level);
    [[nodiscard]] int clampedLevel(int stored) const;
};

}  // namespace owl
