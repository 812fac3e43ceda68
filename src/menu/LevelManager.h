#pragma once
// The levels panel's state: lock icons up to the highest unlocked level, finished marks of
// completed levels, and the list scrolled to the highest unlocked level.
#include <cstdint>
#include <vector>

#include "core/Component.h"

namespace owl {

class Scrollbar;

class LevelManager : public ComponentOf<LevelManager> {
  public:
    static LevelManager* instance;

    LevelManager() = default;
    LevelManager(std::vector<SceneObject*> allLevelsLock, std::vector<SceneObject*> successEffect,
                 std::vector<float> scrollValue, Scrollbar* scrollbar)
        : allLevelsLock(std::move(allLevelsLock)),
          successEffect(std::move(successEffect)),
          scrollValue(std::move(scrollValue)),
          scrollbar(scrollbar) {}
    LevelManager(const LevelManager&) = default;
    ~LevelManager() override;

    // The lock icons in level order; each is a child of its level's button.
    std::vector<SceneObject*> allLevelsLock;
    // Index of the highest unlocked level as last read (kept in range); -1 until first read.
    std::int32_t lastUnlockLvl = -1;

    void onLoad() override;
    void remapReferences(const CloneMap& map) override;

    // Unlocks the levels up to stored "UnlockLevel", then sets the marks and the scroll position.
    void ActiveUnlockLevels();

  private:
    void SetLevelSuccessEffect();
    void SetScrollValue();

    std::vector<SceneObject*> successEffect;
    std::vector<float> scrollValue;
    Scrollbar* scrollbar = nullptr;
};

}  // namespace owl
