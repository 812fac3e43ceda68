#pragma once
// The menu scene (build index 1): the main menu, levels, garage, settings, exit, store,
// connectivity and loading panels from assets/ui.json, the garage stage with the three bus
// display models, and the controllers wired to them.
namespace owl {

class Engine;
struct AdsConfig;
struct UiLayoutFile;

void buildMenuScene(Engine& engine, const AdsConfig& ads, const UiLayoutFile& ui);

}  // namespace owl
