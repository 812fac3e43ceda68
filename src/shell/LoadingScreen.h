#pragma once
// The animated "LOADING." text of a loading overlay; it starts when the overlay is first shown
// and runs until its object is hidden or the scene changes.
#include "core/Component.h"

namespace owl {

class Text;

class LoadingScreen : public ComponentOf<LoadingScreen> {
  public:
    explicit LoadingScreen(Text* loadingText = nullptr) : loadingText_(loadingText) {}

    void onStart() override;

  private:
    TimedRoutine PlayTextAnimation();
    Ref<Text> loadingText_;
};

}  // namespace owl
