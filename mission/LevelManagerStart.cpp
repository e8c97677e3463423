/*
 * Sets up a quest from its number. setLevelID loads it into LevelMission, places the player, wakes
 * the enemies, opens the briefing and then takes over the objectives that targetKilled counts
 * down. Quest 0 goes through the cutscene intro instead, with its briefing delayed. OpenObjectives
 * later reports what is still left in those same lists.
 */
#include "mission/AdCalls.h"
#include "mission/CLProgress.h"
#include "mission/CameraSnap.h"
#include "mission/DifficultyLine.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelManager.h"
#include "mission/LevelManagerDetail.h"
#include "mission/LevelMission.h"
#include "mission/MissionStars.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/SoundContainer.h"
#include "mission/Tutorials.h"
#include "platform/kit/PlayerInput.h"
#include "rules/SavedKeys.h"
#include "rules/Weapons.h"

namespace mission {

// ---------------------------------------------------------------- quest start

void LevelManager::setLevelID(int id) {
    levelID = id;
    // The result is only acted on further down: for an unknown quest the placing, briefing and
    // weapon steps still run, but the manager's objectives and restriction stay as they were.
    const bool ok = Companion<LevelMission>(*this).setQuest(levelID);
    // Has to follow setQuest, because the briefing it opens shows the statement loaded there.
    setLevelProperties(levelID);
    if (levelID != 0) {
        snapCollider->SetActive(false);
        SelectInAppWeapon(rules::keys::SelectedWeapon.Get(prefs()));
        if (!ok) return;
    } else {
        questZeroIntro();
        if (!ok) return;
    }
    startLevel = true;
    LevelMission& m = Companion<LevelMission>(*this);
    target = m.targets;
    Amount = m.Amount;
    restriction = m.restriction;
    showTargets();
}

int LevelManager::getLevelID() { return levelID; }

std::vector<kit::MissionHooks::OpenObjective> LevelManager::OpenObjectives() const {
    std::vector<OpenObjective> open;
    // Once the mission is decided, nothing counts as open, whatever the counts say.
    if (outcome_ != Outcome::None) return open;
    for (std::size_t i = 0; i < target.size() && i < Amount.size(); ++i) {
        const int needed = Amount[i];
        // With targets A and B and counts 0 and 2, the result holds only B with 2; unnamed entries
        // are left out too.
        if (needed > 0 && !target[i].empty()) open.push_back({target[i], needed});
    }
    return open;
}

void LevelManager::setLevelProperties(int id) {
    // A quest without a start pose or an enemy zone skips that step (logged), not the whole start.
    if (player) {
        if (id >= 0 && static_cast<std::size_t>(id) < playerPositions.size() && playerPositions[id]) {
            player->SetPosition(playerPositions[id]->position());
            player->SetRotation(playerPositions[id]->rotation());
        } else {
            LogError("LevelManager: no start position for quest " + std::to_string(id));
        }
    }
    if (id >= 0 && static_cast<std::size_t>(id) < zoneEnemies.size() && zoneEnemies[id]) {
        activatingEnemies(id);
        separateChildEnemies(*zoneEnemies[id]);
    } else {
        LogError("LevelManager: no enemy zone for quest " + std::to_string(id));
    }
    // Quest 0 waits 12 seconds, the length of the cutscene, so the briefing does not cover it.
    if (id != 0)
        showLevelInfo(Companion<LevelMission>(*this).quest);
    else
        StartRoutine(waitForCutScene(12), "waitForCutScene");
}

void LevelManager::activatingEnemies(int quest) { At(zoneEnemies, quest)->SetActive(true); }

void LevelManager::separateChildEnemies(engine::GameObject& enemies) {
    // Copy first: detaching edits the list being walked.
    std::vector<engine::GameObject*> children = enemies.transform().children();
    // Passing true asks for the world pose to be kept, so enemies stay where the zone had them
    // after losing their parent.
    for (engine::GameObject* c : children) c->transform().SetParent(nullptr, true);
}

void LevelManager::showLevelInfo(const std::string& mission) {
    ObjectOf(InfoPopUp).SetActive(true);
    // The quest's own statement is shown in the player's language; any other text as it is given.
    if (auto* m = GetComponent<LevelMission>().get(); m && mission == m->quest)
        SetFirstTextToStatement(ObjectOf(InfoPopUp), m->statementKey(), mission);
    else
        SetFirstText(ObjectOf(InfoPopUp), mission);
    ShowDifficultyLine(ObjectOf(InfoPopUp));
    AdCalls::ShowNativeBanner();
    AdCalls::HideTopBanner();
}

void LevelManager::SelectInAppWeapon(int index) {
    const rules::WeaponRules* weapon = rules::WeaponFor(index);
    // An index without weapon rules falls back to slot 0.
    const int slot = weapon ? weapon->slot : 0;
    SelectWeaponSlot(playerWeapons, slot);
}

void LevelManager::showTargets() {
    for (std::size_t i = 0; i < target.size(); ++i) {
        for (engine::GameObject* child : TargetPanel->transform().children()) {
            // A panel entry is found by its object name, which must equal the target name exactly;
            // a target without such a child is passed over.
            if (child->name != target[i]) continue;
            child->SetActive(true);
            // Places are used up by entries shown, not by target index: if the first target has no
            // entry and the second does, the second takes position 0, leaving no gap.
            child->transform().localPosition = At(targetPanelPositions, panelPlace)->localPosition;
            SetFirstText(*child, std::to_string(Amount.at(static_cast<long long>(i))));
            ++panelPlace;
        }
    }
    // Reset so the next call fills the positions from the start again.
    panelPlace = 0;
}

}  // namespace mission
