/*
 * Registers the kit's component classes with the engine through a single call. The classes are
 * named as template arguments, so each one needs its declaration from the headers above, and one
 * header may supply several: HudReadouts.h brings HideWhileScoped, AmmoCounter and HitMarker. A
 * new kit component has to be added to one of the lists as well as included, because including its
 * header alone does not register it here.
 */
#include "platform/kit/KitSetup.h"

#include "platform/kit/CameraAnimDriver.h"
#include "platform/kit/Captions.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/Decal.h"
#include "platform/kit/GunSway.h"
#include "platform/kit/HudReadouts.h"
#include "platform/kit/KillMessage.h"
#include "platform/kit/LookController.h"
#include "platform/kit/MinimapView.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/NpcSpawner.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/ObjectiveMarks.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerRig.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SettingsPanel.h"
#include "platform/kit/SightsController.h"
#include "platform/kit/SlowMotion.h"
#include "platform/kit/SniperAim.h"
#include "platform/kit/SniperHud.h"
#include "platform/kit/WaypointGroup.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponViewMotion.h"

namespace kit {

void Register() {
    engine::RegisterComponents<SniperAim, WindReadout, ScopeReadout, ScopeHint, BreathGauge, HoldOverMark,
                               SettingsPanel>();
    engine::RegisterComponents<ShowWhileScoped, CaptionLine>();
    // Only component classes belong here. Helpers such as ImpactEffectsLink or InputBindings are
    // plain objects held by other code and need no entry.
    engine::RegisterComponents<PlayerController, PlayerWalker, PlayerInput, LookController, SightsController, GunSway,
                               CameraAnimDriver, PlayerRig, WeaponInventory, WeaponBehavior, NpcRegistry, NpcAttack,
                               NpcSpawner, CharacterHealth, WaypointGroup, ObjectPool, DecalFader, BulletDecal,
                               SlowMotion, WeaponViewMotion, HideWhileScoped, AmmoCounter, HitMarker, KillMessage,
                               MinimapView, ObjectiveMarker, ObjectiveBearings, ObjectiveBearingLine>();
}

}  // namespace kit
