#pragma once
// A stand-in for the driving scene until the real one is built: a title, buttons to move
// to the other scenes and to quit.
namespace owl {

class SceneRegistry;
struct AdsConfig;

// Every scene holds its own ad controller, so a run started on any scene has one.
void addPlaceholderScenes(SceneRegistry& registry, const AdsConfig& ads);

}  // namespace owl
