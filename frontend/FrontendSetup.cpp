/*
 * Hands the front-end component types to the engine in one call. They are template arguments, so a
 * new component needs its header included here as well as its name added to the list; nothing in
 * this code finds it by itself.
 */
#include "frontend/FrontendSetup.h"

#include "frontend/CLManager.h"
#include "frontend/DailyRewardManage.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MultimediaSystem.h"
#include "frontend/NewWatchVideo.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/SoundSwitch.h"
#include "frontend/TimeReward.h"
#include "frontend/WeaponManager.h"
#include "frontend/WeaponTurntable.h"
#include "frontend/cersurtest.h"
#include "frontend/loadingscene.h"
#include "frontend/mainmenu.h"
#include "frontend/sharetext.h"
#include "frontend/vidmngr.h"
#include "platform/engine/Engine.h"

namespace frontend {

void Register() {
    engine::RegisterComponents<WeaponManager, mainmenu, vidmngr, CLManager, DailyRewardManage, TimeReward,
                               PrivacyPolicy, loadingscene, MultimediaSystem, NewWatchVideo, sharetext, cersurtest,
                               WeaponTurntable, SoundSwitch, MenuBackdrop>();
}

}  // namespace frontend
