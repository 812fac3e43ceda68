#pragma once
// Stand-in scenes for the splash, menu and driving scenes until the real ones are built: a
// title, buttons to move between them and to quit.
namespace owl {

class SceneRegistry;

void addPlaceholderScenes(SceneRegistry& registry);

}  // namespace owl
