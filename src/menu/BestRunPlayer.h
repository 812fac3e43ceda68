#pragma once
// The levels panel's best-run buttons: a finished level's card carries one (on its star), which
// plays the level's best run and comes back to the panel when it ends or the player leaves it.
// A level without a best run kept, or one that cannot be read, says so on the panel.
#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Ref.h"

namespace owl {

class BestRunPlayer : public ComponentOf<BestRunPlayer>, public InstanceOf<BestRunPlayer> {
  public:
    ObjectRef noticeText;  // the panel's line for a best run that cannot be played

    void onLoad() override;
    void onDestroyed() override;
    ~BestRunPlayer() override;

    void WatchBestRunButton(int level);
};

}  // namespace owl
