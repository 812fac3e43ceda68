#pragma once
// The bus as the player sees it, built from shapes on the bus's object: a painted body with
// rounded corners and a roof line in its style (a city bus; two sections joined by bellows; two
// decks), its livery, lit windows, a front door whose leaves swing out, wheels at the axles that
// roll and steer, mirrors, bumpers, a lit destination display, and head, tail, brake, reversing
// and indicator lamps driven by the bus's state. The garage's model is dressed the same way.
#include "core/Color.h"

namespace owl {

class SceneObject;
struct BusPlan;

// The second colour of each bus's paint: a band, a skirt or a deck stripe.
Color busLiveryColor(const BusPlan& plan);
void buildBusModel(SceneObject& bus, const BusPlan& plan);

}  // namespace owl
