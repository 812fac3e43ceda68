#pragma once
// The splash scene (build index 0): the surviving screen set-up, ad controller and background
// music, the game's title, and the timer that opens the menu scene.
namespace owl {

class Engine;
struct AdsConfig;
struct UiLayoutFile;

void buildSplashScene(Engine& engine, const AdsConfig& ads, const UiLayoutFile& ui);

}  // namespace owl
