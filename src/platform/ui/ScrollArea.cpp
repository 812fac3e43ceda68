/*
 * Swaps the scrollbar reference for the one the clone map gives.
 */
#include "ui/ScrollArea.h"

#include "ui/Scrollbar.h"

namespace owl {

void ScrollArea::remapReferences(const CloneMap& map) {
    scrollbar = map.mapComponent(scrollbar);
}

}  // namespace owl
