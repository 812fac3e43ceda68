#include "shell/GameServices.h"

#include "adnetworks/AdNetworks.h"
#include "core/Engine.h"
#include "physics/DrivingInput.h"
#include "physics/PlayerActions.h"
#include "store/PreferenceStore.h"

namespace owl {

void registerGameServices(Engine& engine, GameServicesConfig config) {
    engine.addService(std::make_unique<PreferenceStore>(std::move(config.prefs), engine.trace()));
    engine.addService(std::make_unique<DrivingInputService>());
    engine.addService(std::make_unique<PlayerActions>());
    engine.addService(std::make_unique<AdNetworks>(engine.trace(), engine.app(),
                                                   std::move(config.ads), config.seed),
                      FrameStage::AfterStarts);
}

}  // namespace owl
