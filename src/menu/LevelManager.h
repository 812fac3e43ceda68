#pragma once
// The levels panel's state: lock icons up to the highest unlocked level, finished marks of
// completed levels, and the list scrolled to the highest unlocked level.
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/InstanceOf.h"
#include "ui/Scrollbar.h"

namespace owl {

class LevelManager : public ComponentOf<LevelManager>, public InstanceOf<LevelManager> {
  public:
    LevelManager() = default;
    LevelManager(std::vector<SceneObject*> allLevelsLock, std::vector<SceneObject*> successEffect,
                 std::vector<float> scrollValue, Scrollbar* scrollbar)
        : allLevelsLock(refsTo(allLevelsLock)),
          successEffect(refsTo(successEffect)),
          scrollValue(std::move(scrollValue)),
          scrollbar(scrollbar) {}
    LevelManager(const LevelManager&) = default;
    ~LevelManager() override;

    // The lock icons in level order; each is a child of its level's button.
    std::vector<ObjectRef> allLevelsLock;
    // Index of the highest unlocked level as last read (kept in range); -1 until first read.
    std::int32_t lastUnlockLvl = -1;

    void onLoad() override;

    // Unlocks the levels up to stored "UnlockLevel", then sets the marks and the scroll position.
    void ActiveUnlockLevels();

  private:
    void SetLevelSuccessEffect();
    void SetScrollValue();

    std::vector<ObjectRef> successEffect;
    std::vector<float> scrollValue;
    Ref<Scrollbar> scrollbar;
};

}  // namespace owl
