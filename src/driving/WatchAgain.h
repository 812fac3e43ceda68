#pragma once
// The win menu's WATCH AGAIN: plays the run just won from its start, with the chase and
// cut-scene cameras, and comes back to this menu when it ends or the player leaves it. A run
// that cannot be played says why on the menu.
#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Ref.h"

namespace owl {

class WatchAgain : public ComponentOf<WatchAgain>, public InstanceOf<WatchAgain> {
  public:
    ObjectRef noticeText;  // the menu's line for a run that cannot be played

    void onLoad() override;
    void onDestroyed() override;
    ~WatchAgain() override;

    void WatchAgainButton();
};

}  // namespace owl
