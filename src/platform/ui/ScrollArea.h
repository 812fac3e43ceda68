#pragma once
// A list whose children are its content: drawn and pressable only inside its rect, and moved by
// its scrollbar's value. The axis is the one the content overflows; along it, value 0 shows the
// start (left), and on a vertical list value 1 shows the top, as the scrollbar's own convention.
#include "core/Component.h"

namespace owl {

class Scrollbar;

class ScrollArea : public ComponentOf<ScrollArea> {
  public:
    explicit ScrollArea(Scrollbar* scrollbar = nullptr) : scrollbar(scrollbar) {}

    Ref<Scrollbar> scrollbar;
};

}  // namespace owl
