/*
 * Turns reports from play into objective counts or a failed mission. targetKilled lowers the
 * counts in Amount that belong to the reported name; a killed protected person, a stray kill under
 * restriction, an escape, empty ammunition or game over leads to failure. Each of those paths
 * notes its reason first and then calls StartFailure, while levelFail keeps most of them from
 * repeating.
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
#include "platform/kit/Markers.h"
#include "platform/kit/PlayerInput.h"
#include "platform/ui/TextTable.h"
#include "rules/Quests.h"
#include "rules/SavedKeys.h"
#include "rules/Wallet.h"

namespace mission {

// ---------------------------------------------------------------- reports

void LevelManager::targetKilled(std::string targetName) {
    // Names are compared in this stripped form, so target entries must be written that way to
    // match.
    const std::string name = StripWhitespace(targetName);
    Log(name);
    // Each report adds 100, whoever was killed; the saturating sum keeps the total from
    // overflowing.
    rules::keys::TotalScores.Set(prefs(), rules::SaturatingAdd(rules::keys::TotalScores.Get(prefs()), 100));
    // The person a protect quest keeps alive was killed: the quest is lost.
    const rules::QuestRules* quest = rules::QuestFor(levelID);
    if (quest && quest->protect && name == quest->protect) {
        if (levelFail) return;
        NoteFailReason("fail.target_killed", {{"name", kit::PersonName(name)}});
        StartFailure();
        levelFail = true;
        return;
    }
    // One report counts for every open objective of that name. A restricted quest fails when the
    // report matched no open objective at all (a stray report), once per report.
    bool matched = false;
    for (std::size_t i = 0; i < target.size(); ++i) {
        // Index i pairs a name with its count, so Amount must be at least as long as target;
        // setQuest sizes both alike.
        int& amount = Amount.at(static_cast<long long>(i));
        // Finished objectives no longer match. With a count of 1, the first report brings it to 0
        // and a second one leaves matched false, which fails a restricted quest.
        if (target[i] == name && amount > 0) {
            --amount;
            matched = true;
        }
    }
    if (!matched && restriction) {
        NoteFailReason("fail.wrong_target", {{"name", kit::PersonName(name)}});
        StartFailure();
        levelFail = true;
        Log("Mission Failed");
    }
}

void LevelManager::escapedTarget(std::string targetName) {
    if (levelFail) return;
    // An escape matters only for a name on the target list; others are ignored.
    for (const std::string& t : target) {
        if (t == targetName) {
            NoteFailReason("fail.escaped", {{"name", kit::PersonName(targetName)}});
            StartFailure();
            levelFail = true;
            return;
        }
    }
}

void LevelManager::outOfAmmo() {
    if (levelFail) return;
    NoteFailReason("fail.out_of_ammo");
    StartFailure();
    levelFail = true;
}

void LevelManager::GameOver() {
    // Stands only if nothing was noted before: after SetTimeLeft(0) on the player's death,
    // "fail.killed" remains.
    NoteFailReason("fail.over");
    StartFailure();
}

void LevelManager::NoteFailReason(const char* key, std::vector<std::pair<std::string, std::string>> args) {
    if (outcome_ != Outcome::None || !failReason.empty()) return;
    // The text is built before args is moved from below. Key and arguments are kept beside it so
    // that OnFailed can set the line by key.
    failReason = ui::Tr(key, args);
    failReasonKey_ = key;
    failReasonArgs_ = std::move(args);
}

void LevelManager::HeadShotFire() {
    if (auto stars = GetComponent<MissionStars>()) stars->OnHeadshot();
    StartRoutine(HeadShotShhot(), "HeadShotShhot");
}

Routine LevelManager::HeadShotShhot() {
    headShot->SetActive(true);
    co_await Wait(3);
    headShot->SetActive(false);
}

// The fill image must be the first child of healthBar.
void LevelManager::SetHealthFill(float fill) { SetFillAmount(healthBar->transform().GetChild(0).gameObject(), fill); }

}  // namespace mission
