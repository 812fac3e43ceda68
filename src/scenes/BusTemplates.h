#pragma once
// The templates the driving scene copies: the three buses (from assets/buses.json) and the four
// alighting passengers. They live in the engine's template store, so they outlive scenes and
// keep the tuning the garage writes into them.
#include <vector>

namespace owl {

class Engine;
class SceneObject;
struct BusCatalog;

// The buses later templates are made from (the program's checked bus file); without one the
// first template reads assets/buses.json. Templates already made keep their bus.
void useBusCatalog(BusCatalog catalog);

// The three bus templates in garage order, created on the first call with the tuning of each
// bus's stored upgrade level.
std::vector<SceneObject*> ensureBusTemplates(Engine& engine);

// Gives `model` the look of bus `busIndex` (garage order) without its physics: the garage's
// display models.
void dressBusModel(SceneObject& model, int busIndex);

// The four alighting-passenger templates, created on the first call.
std::vector<SceneObject*> ensureDropOffPassengerTemplates(Engine& engine);

}  // namespace owl
