#pragma once
// The weapon screen: browse the weapons in a ring, buy a locked one with coins, take an owned one
// into the missions. Keys, names and prices are the weapon table's (rules/Weapons.h); the scene
// gives each entry its stats, model and name picture.
#include <array>
#include <string>
#include <vector>

#include "frontend/MenuUi.h"
#include "frontend/Weapon.h"
#include "rules/Weapons.h"

namespace frontend {

class WeaponManager : public engine::Component {
    LS_COMPONENT(WeaponManager)
public:
    std::vector<std::string> WeaponKeys = rules::WeaponKeys();
    std::vector<Weapon> weapons;
    ObjectRef FireRateImg, RangeImg, MagazineImg;
    TextRef NameTxt;
    ButtonRef playBtn, buyBtn;
    ObjectRef BuyfailedPanel;
    ObjectRef BuySuccessPanel;
    ObjectRef lockPanel;
    ObjectRef ScorePanel;
    TextRef priceTxt;
    ImageRef nameImage;
    ObjectRef VideoNotAvailablePanel;
    ClipRef ClickSound;
    int count = 0;  // set at start to the weapon last chosen, when it is still owned

    void Start() override;
    void Update() override;

    void NextWeapon();
    void PreviousWeapon();
    void BuyWeapon();
    void Buy(engine::Ref<engine::GameObject> panel);
    void CancelPanel(engine::Ref<engine::GameObject> panel);
    void OkFalsi(engine::Ref<engine::GameObject> panel);
    void play();
    void GoBack();
    void unlockWeaponByWatchingAdd();
    void updateLockStatus();
    void UpdateStats();
    void RefreshScore();
    void PlayButtonClickSound();
    void HideAllModels();

    static void Describe(engine::Describer<WeaponManager>& d);

private:
    Weapon& Current();
    void SetButtons();
    int OpeningWeapon();
    void ShowModel(bool visible);
    void Bar(const ObjectRef& bar, int Weapon::*stat);
    void CheckConfiguration() const;
    void TakeFromTable();
    BackKeyGate back_;
};

}  // namespace frontend
