#include "mission/Tutorials.h"

#include "mission/LevelManager.h"
#include "rules/SavedKeys.h"

namespace mission {

void Tutorials::tutorialOk() {
    // Written at the first page, so a tutorial left unfinished is not shown again.
    rules::keys::Tutorial.Set(prefs(), 1);
    engine::GameObject& panelObject = ObjectOf(tutorialPanel);
    const int n = panelObject.transform().childCount();
    if (progress > n - 1) {
        panelObject.SetActive(false);
        LevelManager& lm = *LevelManager::levelManager;
        lm.setLevelID(lm.questId);
        return;
    }
    panelObject.SetActive(true);
    panelObject.transform().GetChild(progress).gameObject().SetActive(true);
    if (progress > 0) panelObject.transform().GetChild(progress - 1).gameObject().SetActive(false);
    ++progress;
}

}  // namespace mission
