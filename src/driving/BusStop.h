#pragma once
// The bus stop of a level. Its first child is the waiting group, one `Passenger` per child.
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class BusStop : public ComponentOf<BusStop>, public InstanceOf<BusStop> {
  public:
    BusStop() = default;
    BusStop(const BusStop&) = default;
    ~BusStop() override;

    void onStart() override;
    // Tells every waiting passenger that the bus has arrived.
    void BoardAtBusStop();
    // Lets two passengers off the bus, 1 s apart.
    TimedRoutine DropPassengers();
    // Starts DropPassengers; for buttons and other scene wiring.
    void DropAtBusStop();
};

}  // namespace owl
