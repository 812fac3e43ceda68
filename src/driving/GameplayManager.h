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
#include "core/InstanceOf.h"

namespace owl {

class SceneObject;
class Slider;
class Text;

class GameplayManager : public ComponentOf<GameplayManager>,
                        public InstanceOf<GameplayManager>,
                        public SkipLevelRewardGrant {
  public:
    GameplayManager() = default;
    GameplayManager(const GameplayManager&) = default;
    ~GameplayManager() override;

    // `instance`: the controller of the loaded driving scene; set when it starts.

    ObjectRef blackOverlay;  // full-screen black image used for fades
    ObjectRef winMenu;
    ObjectRef failMenu;
    ObjectRef controllerButtons;  // the on-screen driving controls
    ObjectRef pauseMenu;
    ObjectRef topUI;            // the HUD's top bar
    ObjectRef CMBrain;          // camera rig switched on for the win cinematic
    ObjectRef nextLevelButton;  // the win panel's
    ObjectRef spawnedBus;
    ObjectRef city;
    ObjectRef loadingScreen;
    ObjectRef connectivityMenu;
    ObjectRef BG;  // behind the pause, win and fail panels
    ObjectRef failedSkipLevelButton;
    ObjectRef failedNextLevelButton;
    ObjectRef rainParticles;
    ObjectRef rainEffect;
    std::vector<ObjectRef> busPrefabs;  // the bus templates, in garage order
  private:
    std::vector<ObjectRef> levels;  // one object per level; only the current one is shown
  public:
    Ref<Text> levelText;
    Ref<Text> hitsText;
    Ref<Text> storyText;  // its parent object is the story panel
    Ref<Slider> SFXSlider;
    Ref<Slider> musicSlider;
    std::int32_t currentLevel = 0;
    float remainingHits = 0;
    std::vector<std::int32_t> hitsAllowed;  // per level, each at least 1
    ObjectRef respawnTransform;             // the "Reset Point"; checkpoints move it
  private:
    std::vector<std::string> storyTextsList;  // the story line of each level
  public:
    std::vector<ObjectRef> dropOffPassengers;  // templates of alighting passengers

    // Scene data for the two private lists.
    void setLevels(const std::vector<SceneObject*>& levelObjects) {
        levels.assign(levelObjects.begin(), levelObjects.end());
    }
    void setStoryTexts(std::vector<std::string> lines) { storyTextsList = std::move(lines); }
    // Where each level's route goes, for the bus's destination display.
    std::vector<std::string> destinations;
    [[nodiscard]] const std::vector<ObjectRef>& levelObjects() const noexcept { return levels; }
    // The object of the level being played.
    [[nodiscard]] SceneObject* currentLevelObject() const noexcept;
    // Whether it rains on the level of that index: every other level, from the first, is wet.
    [[nodiscard]] static bool rainsOn(int level) noexcept { return level % 2 != 1; }

    void onStart() override;
    // The network watch.
    void onFrame() override;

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
