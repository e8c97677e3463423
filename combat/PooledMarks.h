#pragma once
// Bullet marks stuck to an object that is about to go (a broken crate, a picked-up item) go back
// to the object pool first, so the pool never loses them.
#include "platform/engine/Engine.h"

namespace combat {

// Every decal fader below `object` (inactive ones too): its holder goes back under the pool,
// inactive (or is only deactivated when the scene has no pool). Returns how many were freed.
int ReturnMarksToPool(engine::GameObject& object);

}  // namespace combat
