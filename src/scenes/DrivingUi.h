#pragma once
// The driving scene's canvas: the HUD, the on-screen driving controls, the pause, win, fail
// and connectivity panels, the loading overlay and the black overlay, each button bound to the
// controller's handler of the same name. Fills the controller's UI fields.
namespace owl {

class DrivingHud;
class Engine;
class GameplayManager;

// Returns the HUD's readouts, which the scene gives the levels' routes for the minimap.
DrivingHud& buildDrivingUi(Engine& engine, GameplayManager& manager);

}  // namespace owl
