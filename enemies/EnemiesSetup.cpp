#include "enemies/EnemiesSetup.h"

#include "platform/engine/Engine.h"

namespace enemies {

void Register() {}

}  // namespace enemies
