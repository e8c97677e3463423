#include "combat/CombatSetup.h"

#include "platform/engine/Engine.h"

namespace combat {

void Register() {}

}  // namespace combat
