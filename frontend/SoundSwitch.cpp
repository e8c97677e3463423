/*
 * Polls the saved sound setting every frame but calls SetActive only on a control whose state
 * differs; a value other than 1 counts as off.
 */
#include "frontend/SoundSwitch.h"

#include "rules/SavedKeys.h"

namespace frontend {

void SoundSwitch::Update() {
    bool on = rules::keys::Sound.Get(prefs()) == 1;
    if (onLook && onLook->activeSelf() != on) onLook->SetActive(on);
    if (offLook && offLook->activeSelf() == on) offLook->SetActive(!on);
}

void SoundSwitch::Describe(engine::Describer<SoundSwitch>& d) {
    d.field("onLook", &SoundSwitch::onLook);
    d.field("offLook", &SoundSwitch::offLook);
}

}  // namespace frontend
