#pragma once
// The notice that progress is not being saved: a small strip placed where it covers no control
// of its scene, hidden until the store cannot save.
#include "core/Math.h"

namespace owl {

class Engine;

// Builds the root object "SaveNotice", which watches the store, with its strip "saveNotice"
// at `anchor` (0..1 from the bottom left of the screen) moved by `offset` reference pixels.
void addSaveNoticeObject(Engine& engine, Vec2 anchor, Vec2 offset);

}  // namespace owl
