#include "ads/AdsSetup.h"

#include "platform/engine/Engine.h"

namespace ads {

void Register() {}

}  // namespace ads
