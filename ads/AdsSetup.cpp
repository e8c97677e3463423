/*
 * Registers the ad layer's two component types with the engine.
 */
#include "ads/AdsSetup.h"

#include "ads/MediationManager.h"
#include "ads/TestAdView.h"
#include "platform/engine/Engine.h"

namespace ads {

void Register() { engine::RegisterComponents<MediationManager, TestAdView>(); }

}  // namespace ads
