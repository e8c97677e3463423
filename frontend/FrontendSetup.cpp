#include "frontend/FrontendSetup.h"

#include "platform/engine/Engine.h"

namespace frontend {

void Register() {}

}  // namespace frontend
