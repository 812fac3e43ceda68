#pragma once
// The app-wide screen set-up: the first copy survives scene loads, fixes the frame-rate target
// at 60 and lowers the rendering resolution on devices with little memory; later copies remove
// themselves.
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class ScreenResolution : public ComponentOf<ScreenResolution>, public InstanceOf<ScreenResolution> {
  public:
    // `instance`: the surviving copy.

    ~ScreenResolution() override;

    void onLoad() override;

    // The scale the resolution rule applies for that much memory; 1 keeps the native size.
    [[nodiscard]] static double scaleForMemory(int systemMemoryMB) noexcept;
};

}  // namespace owl
