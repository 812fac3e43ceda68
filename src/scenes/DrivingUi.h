#pragma once
// The driving scene's canvas: the HUD, the on-screen driving controls, the pause, win, fail
// and connectivity panels, the loading overlay and the black overlay, each button bound to the
// controller's handler of the same name. Fills the controller's UI fields.
namespace owl {

class Engine;
class GameplayManager;

void buildDrivingUi(Engine& engine, GameplayManager& manager);

}  // namespace owl
