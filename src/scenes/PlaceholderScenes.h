#pragma once
// Stand-in scenes for the splash, menu and driving scenes until the real ones are built: a
// title, buttons to move between them and to quit.
namespace owl {

class SceneRegistry;
struct AdsConfig;

// Every scene holds its own ad controller, so a run started on any scene has one.
void addPlaceholderScenes(SceneRegistry& registry, const AdsConfig& ads);

}  // namespace owl
