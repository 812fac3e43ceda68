/*
 * Points a copied scroll area at the scrollbar its clone map gives.
 */
#include "platform/ScrollArea.h"

#include "platform/Scrollbar.h"

namespace owl {

void ScrollArea::remapReferences(const CloneMap& map) { scrollbar = map.mapComponent(scrollbar); }

}  // namespace owl
