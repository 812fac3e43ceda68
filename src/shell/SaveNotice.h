#pragma once
// The small notice that tells the player their progress is not being saved: shown while the
// preference store holds writes the disk would not take, hidden as soon as they are written.
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace owl {

class SaveNotice : public ComponentOf<SaveNotice> {
  public:
    static constexpr const char* kText = "PROGRESS NOT SAVED - TRYING AGAIN";

    explicit SaveNotice(SceneObject* notice = nullptr) : notice_(notice) {}

    void onStart() override { onFrame(); }
    void onFrame() override;

  private:
    ObjectRef notice_;
};

}  // namespace owl
