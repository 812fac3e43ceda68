#pragma once
// The objects that live from the first scene holding them until the app ends. Every scene that
// needs them holds its own copies, which remove themselves when they are not the first.
namespace owl {

class Engine;
struct AdsConfig;

void addAdsControllerObject(Engine& engine, const AdsConfig& ads);
// "BG Audio Source": the background music, looping from the moment it first loads.
void addBackgroundMusicObject(Engine& engine);

}  // namespace owl
