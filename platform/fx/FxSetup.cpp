/*
 * Hands the particle, mesh and follow-view component types to the engine in one call.
 */
#include "platform/fx/FxSetup.h"

#include "platform/fx/BulletFollowView.h"
#include "platform/fx/MeshExploder.h"
#include "platform/fx/MeshFilter.h"
#include "platform/fx/ParticleSystem.h"

namespace fx {

void Register() { engine::RegisterComponents<ParticleSystem, MeshFilter, MeshExploder, BulletFollowView>(); }

}  // namespace fx
