/*
 * Hands this folder's component types to the engine in one call, after the animation types they
 * rely on.
 */
#include "enemies/EnemiesSetup.h"

#include "enemies/AI.h"
#include "enemies/AlarmEvents.h"
#include "enemies/AnimateObject.h"
#include "enemies/Characteristic.h"
#include "enemies/ConfinedMovement.h"
#include "enemies/DeathRespawnEnemy.h"
#include "enemies/DestroyOnTouch.h"
#include "enemies/DrawingWaypoint.h"
#include "enemies/EvadeAI.h"
#include "enemies/FigureLook.h"
#include "enemies/Freefall.h"
#include "enemies/MyWayPointManager.h"
#include "enemies/NameTag.h"
#include "enemies/OnInteraction.h"
#include "enemies/PlayerActive.h"
#include "enemies/RotateCharacter.h"
#include "platform/anim/AnimSetup.h"

namespace enemies {

void Register() {
    // The figure's animator comes with the enemies that use it.
    anim::Register();
    // The template names each type, so its declaration must be included above. FiringPositionHint
    // and FiringPositionButton have no header of their own name in that list; they come in through
    // the others. A new component needs both an include and an entry here.
    engine::RegisterComponents<AI, MyWayPointManager, DrawingWaypoint, EvadeAI, DeathRespawnEnemy, ConfinedMovement,
                               Freefall, OnInteraction, DestroyOnTouch, AnimateObject, RotateCharacter, PlayerActive,
                               Characteristic, FigureLook, NameTag, AlarmEvents, FiringPositionHint,
                               FiringPositionButton>();
}

}  // namespace enemies
