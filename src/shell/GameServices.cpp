/*
 * Builds the engine's game services in a fixed order, giving each the frame stage it is registered
 * for. The config comes in by value, so its owned parts can be moved on into the services that use
 * them.
 */
#include "shell/GameServices.h"

#include "adnetworks/AdNetworks.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/Trace.h"
#include "physics/DrivingInput.h"
#include "physics/PlayerActions.h"
#include "render/ActiveCamera.h"
#include "shell/PlayerSettingsService.h"
#include "store/PreferenceStore.h"

namespace owl {

void registerGameServices(Engine& engine, GameServicesConfig config) {
    // A `unique_ptr` cannot be copied, so the back end has to be moved; `config.prefs` must not be
    // used after this call.
    engine.emplaceService<PreferenceStore>(FrameStage::AfterStarts, std::move(config.prefs),
                                           engine.trace());
    engine.emplaceService<DrivingInputService>(FrameStage::None);
    engine.emplaceService<PlayerActions>(FrameStage::None);
    // Moving `config.ads` leaves `config.seed` untouched, so both can be used in one call.
    engine.emplaceService<AdNetworks>(FrameStage::AfterStarts, engine.trace(), engine.app(),
                                      std::move(config.ads), config.seed);
    engine.emplaceService<ActiveCamera>(FrameStage::AfterLate, engine);
    // The shipped settings in memory; the program reads the settings file into it.
    engine.emplaceService<PlayerSettingsService>(FrameStage::None);
}

}  // namespace owl
