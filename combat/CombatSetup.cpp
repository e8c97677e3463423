/*
 * Registers the effects module first and then this folder's component classes with the engine, all
 * in one call to Register.
 */
#include "combat/CombatSetup.h"

#include "combat/AchievementUI.h"
#include "combat/BillBoard.h"
#include "combat/BulletCamShot.h"
#include "combat/BulletDestroy.h"
#include "combat/CameraControl.h"
#include "combat/CrateMaterialShine.h"
#include "combat/DisableObjectC.h"
#include "combat/EnableDisableObjects.h"
#include "combat/FreeItemPickUp.h"
#include "combat/LocationDamage.h"
#include "combat/Manager.h"
#include "combat/RotateAround.h"
#include "combat/TriangleExplosion.h"
#include "combat/TriangleExplosion1.h"
#include "combat/WeaponEffects.h"
#include "combat/experiencebase.h"
#include "platform/engine/Engine.h"
#include "platform/fx/FxSetup.h"

namespace combat {

void Register() {
    // The effects this folder places in scenes (particles, marks, shattering, the bullet view).
    fx::Register();
    // The template arguments are the whole list: a class missing here is not registered by this
    // function, even if its header is included above. BulletTrail and BloodPool have no include
    // named after them, so they come in through the other headers, and removing an include that
    // looks unused can break this line.
    engine::RegisterComponents<AchievementUI, LocationDamage, Manager, BulletCamShot, BulletDestroy, CameraControl,
                               WeaponEffects, TriangleExplosion, experiencebase, TriangleExplosion1, FreeItemPickUp,
                               EnableDisableObjects, DisableObjectC, CrateMaterialShine, BillBoard, RotateAround,
                               BulletTrail, BloodPool>();
}

}  // namespace combat
