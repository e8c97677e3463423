/*
 * Runs the shop screen around one index, count, which picks both the entry in weapons and its
 * ownership key in WeaponKeys, so the two lists must agree in length and order. The saved keys
 * hold the ownership; updateLockStatus copies them into the Unlocked flags, which the buttons and
 * the price text read. A change of ownership therefore writes the key first and calls
 * updateLockStatus after it. Buying takes two steps: BuyWeapon only chooses a panel, and Buy
 * checks again, charges and unlocks.
 */
#include "frontend/WeaponManager.h"

#include <algorithm>

#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "rules/SavedKeys.h"

namespace frontend {

// Once this passes, weapons[0] exists and an index valid for weapons is valid for WeaponKeys too.
void WeaponManager::CheckConfiguration() const {
    if (weapons.size() != WeaponKeys.size() || weapons.empty())
        throw engine::ScriptError("the shop needs one weapon per ownership key (" + std::to_string(WeaponKeys.size()) +
                                  " keys, " + std::to_string(weapons.size()) + " weapons)");
}

// The reference points into weapons, so it holds only while that vector is not resized.
Weapon& WeaponManager::Current() {
    CheckConfiguration();
    if (count < 0 || count >= static_cast<int>(weapons.size()))
        throw engine::ScriptError("weapon index " + std::to_string(count) + " is outside the shop");
    return weapons[static_cast<std::size_t>(count)];
}

// An entry without a row in the table keeps the name and price it was configured with.
void WeaponManager::TakeFromTable() {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (const rules::WeaponRules* row = rules::WeaponFor(static_cast<int>(i))) {
            weapons[i].name = row->displayName;
            weapons[i].price = row->price;
        }
    }
}

void WeaponManager::Start() {
    ApplySoundSetting(gameObject());
    TakeFromTable();
    // The first weapon is owned from the start. This is written before OpeningWeapon and
    // updateLockStatus, since both read the ownership keys.
    rules::keys::OwnedKey(0).Set(prefs(), 1);
    // The order matters: updateLockStatus ends in SetButtons, which needs a valid count, and
    // UpdateStats reads the Unlocked flag that updateLockStatus has just set.
    count = OpeningWeapon();
    updateLockStatus();
    UpdateStats();
    RefreshScore();
}

void WeaponManager::Update() {
    if (back_.Held()) scenes().LoadScene("MainMenu");
}

// Rereads every key, then redraws the buttons for the weapon at count only.
void WeaponManager::updateLockStatus() {
    CheckConfiguration();
    for (std::size_t i = 0; i < weapons.size(); ++i)
        weapons[i].Unlocked = engine::SavedInt{WeaponKeys[i]}.Get(prefs()) != 0;
    SetButtons();
}

int WeaponManager::OpeningWeapon() {
    CheckConfiguration();
    // The screen opens where the player left it: on the weapon last taken into a mission, while it
    // is still owned (a reset or a tampered save falls back to the first weapon).
    const int n = static_cast<int>(weapons.size());
    const int chosen = rules::keys::SelectedWeapon.Get(prefs());
    // With 5 weapons, a saved 5 or -1 opens weapon 0, and a saved 3 opens weapon 3 only while its
    // key is not 0.
    if (chosen < 0 || chosen >= n) return 0;
    return engine::SavedInt{WeaponKeys[static_cast<std::size_t>(chosen)]}.Get(prefs()) != 0 ? chosen : 0;
}

void WeaponManager::SetButtons() {
    Weapon& w = Current();
    bool owned = w.Unlocked;
    Show(buyBtn, !owned);
    Show(playBtn, owned);
    Show(lockPanel, !owned);
    // An owned weapon has no price left to pay.
    if (!priceTxt) return;
    if (owned)
        priceTxt->SetKey("shop.owned");
    else
        priceTxt->SetPlain(std::to_string(w.price));
    // The coin picture is found by name under the price text's parent and is shown only beside a
    // number; a layout without one is left alone.
    if (engine::Transform* parent = priceTxt->transform().parent())
        if (engine::Transform* coin = parent->Find("Coin")) coin->gameObject().SetActive(!owned);
}

// Fills the bar relative to the best weapon in the shop, not to a fixed limit. A magazine of 8
// where the largest is 40 fills 0.2 of the bar and reads "8/40". If the stat is 0 for every
// weapon, the bar stays empty instead of dividing by zero. The label is looked up in the bar's
// first child.
void WeaponManager::Bar(const ObjectRef& bar, int Weapon::*stat) {
    if (!bar) throw engine::ScriptError("a stat bar is not set");
    int maximum = 0;
    for (const Weapon& w : weapons) maximum = std::max(maximum, w.*stat);
    int value = Current().*stat;
    auto fill = bar->GetComponent<ui::Image>();
    if (!fill) throw engine::ScriptError("'" + bar->Path() + "' has no image");
    fill->fillAmount = maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
    if (bar->transform().childCount() == 0) throw engine::ScriptError("'" + bar->Path() + "' has no label child");
    SetFirstText(bar->transform().GetChild(0).gameObject(), std::to_string(value) + "/" + std::to_string(maximum));
}

void WeaponManager::UpdateStats() {
    CheckConfiguration();
    // Has to come before ShowModel: when count is 0 the same model is switched on again, otherwise
    // the first model does not stand beside the current one.
    if (weapons[0].Model) weapons[0].Model->SetActive(false);
    Weapon& w = Current();
    ShowModel(true);
    NameTxt->SetPlain(w.name);  // a weapon's name is its own in every language
    Bar(FireRateImg, &Weapon::firerate);
    Bar(RangeImg, &Weapon::range);
    Bar(MagazineImg, &Weapon::MagazineSize);
    if (w.Unlocked)
        priceTxt->SetKey("shop.owned");
    else
        priceTxt->SetPlain(std::to_string(w.price));
    nameImage->sprite = w.nameSprite;
}

void WeaponManager::ShowModel(bool visible) {
    if (Weapon& w = Current(); w.Model) w.Model->SetActive(visible);
}

// Clears the stand before count moves, so the caller need not know which model was showing;
// UpdateStats then shows the new one.
void WeaponManager::HideAllModels() {
    for (Weapon& w : weapons)
        if (w.Model) w.Model->SetActive(false);
}

void WeaponManager::NextWeapon() {
    PlayButtonClickSound();
    HideAllModels();
    const int n = static_cast<int>(weapons.size());
    if (count >= n) return;
    // The ring closes here: with 5 weapons, 4 becomes 5 and then 0.
    if (++count == n) count = 0;
    UpdateStats();
    SetButtons();
}

void WeaponManager::PreviousWeapon() {
    PlayButtonClickSound();
    HideAllModels();
    if (count < 0) return;
    // The same ring backwards: with 5 weapons, 0 goes to 4 and 3 goes to 2.
    count = count == 0 ? static_cast<int>(weapons.size()) - 1 : count - 1;
    UpdateStats();
    SetButtons();
}

// Moves no coins; it only picks the panel to open. A purse equal to the price is enough: 500 coins
// against a price of 500 opens the success panel.
void WeaponManager::BuyWeapon() {
    PlayButtonClickSound();
    int coins = Wallet().coins();
    // The model stays on its turntable under the popup's veil: hiding it left an empty stand
    // behind every popup, and a way out of one that forgot to bring it back lost it for good.
    if (coins < Current().price)
        Show(BuyfailedPanel, true);
    else
        Show(BuySuccessPanel, true);
}

// Carries out the purchase for the weapon at count and closes the given panel, which may be empty.
// Ownership is read from the saved key, not from Unlocked, because the flag is only as fresh as
// the last updateLockStatus.
void WeaponManager::Buy(engine::Ref<engine::GameObject> panel) {
    Weapon& w = Current();
    const engine::SavedInt key{WeaponKeys[static_cast<std::size_t>(count)]};
    if (key.Get(prefs()) != 0) {
        // Already owned (bought on another path since the panel opened): nothing to pay for.
        engine::LogWarning("Buy: " + w.name + " is already owned; nothing charged");
    } else {
        // The coins may have changed since the confirmation opened; a short purse buys nothing.
        rules::Wallet wallet = Wallet();
        if (wallet.coins() < w.price) {
            if (panel) panel->SetActive(false);
            Show(BuyfailedPanel, true);
            return;
        }
        // The price is widened to 64 bits before the minus sign, so negating it cannot overflow.
        wallet.Change(-static_cast<std::int64_t>(w.price), rules::CoinReason::WeaponBought);
        key.Set(prefs(), 1);
    }
    // The already-owned path comes here as well, so the buttons catch up with the saved key even
    // when nothing was charged.
    updateLockStatus();
    RefreshScore();
    if (panel) panel->SetActive(false);
    ShowModel(true);
}

void WeaponManager::CancelPanel(engine::Ref<engine::GameObject> panel) {
    PlayButtonClickSound();
    if (panel) panel->SetActive(false);
    ShowModel(true);
}

void WeaponManager::OkFalsi(engine::Ref<engine::GameObject> panel) { CancelPanel(panel); }

// Marks the weapon at count as owned without touching the wallet; a repeat call leaves the saved
// key at 1.
void WeaponManager::unlockWeaponByWatchingAdd() {
    CheckConfiguration();
    engine::SavedInt{WeaponKeys[static_cast<std::size_t>(count)]}.Set(prefs(), 1);
    updateLockStatus();
    RefreshScore();
    ShowModel(true);
}

void WeaponManager::play() {
    // OpeningWeapon reads this index the next time the shop starts.
    rules::keys::SelectedWeapon.Set(prefs(), count);
    PlayButtonClickSound();
    rules::keys::Scene.Set(prefs(), "CrazyLevelScene");
    scenes().LoadScene("CrazyLevelScene");
    if (auto* ads = services::AdService::Instance()) ads->ShowAdmobInterstial();
    // The index becomes part of the event name: weapon 2 reports "Weapon Selected2".
    services::Analytics::Event("Weapon Selected" + std::to_string(count));
}

void WeaponManager::GoBack() {
    PlayButtonClickSound();
    scenes().LoadScene("MainMenu");
}

// Update does not poll the wallet here, so code that changes the coins while the shop is open must
// call this to bring the shown total up to date.
void WeaponManager::RefreshScore() {
    if (!ScorePanel) throw engine::ScriptError("ScorePanel is not set");
    SetFirstText(*ScorePanel, std::to_string(Wallet().coins()));
}

void WeaponManager::PlayButtonClickSound() { PlayClick(SourceOn(gameObject()), ClickSound); }

void WeaponManager::Describe(engine::Describer<WeaponManager>& d) {
    d.field("WeaponKeys", &WeaponManager::WeaponKeys);
    d.field("weapons", &WeaponManager::weapons);
    d.field("FireRateImg", &WeaponManager::FireRateImg);
    d.field("RangeImg", &WeaponManager::RangeImg);
    d.field("MagazineImg", &WeaponManager::MagazineImg);
    d.field("NameTxt", &WeaponManager::NameTxt);
    d.field("playBtn", &WeaponManager::playBtn);
    d.field("buyBtn", &WeaponManager::buyBtn);
    d.field("BuyfailedPanel", &WeaponManager::BuyfailedPanel);
    d.field("BuySuccessPanel", &WeaponManager::BuySuccessPanel);
    d.field("lockPanel", &WeaponManager::lockPanel);
    d.field("ScorePanel", &WeaponManager::ScorePanel);
    d.field("priceTxt", &WeaponManager::priceTxt);
    d.field("nameImage", &WeaponManager::nameImage);
    d.field("VideoNotAvailablePanel", &WeaponManager::VideoNotAvailablePanel);
    d.field("ClickSound", &WeaponManager::ClickSound);
    // Start overwrites whatever value this field was given.
    d.field("count", &WeaponManager::count);
    d.op("NextWeapon", &WeaponManager::NextWeapon);
    d.op("PreviousWeapon", &WeaponManager::PreviousWeapon);
    d.op("BuyWeapon", &WeaponManager::BuyWeapon);
    d.op("Buy", &WeaponManager::Buy);
    d.op("CancelPanel", &WeaponManager::CancelPanel);
    d.op("OkFalsi", &WeaponManager::OkFalsi);
    d.op("play", &WeaponManager::play);
    d.op("GoBack", &WeaponManager::GoBack);
    d.op("unlockWeaponByWatchingAdd", &WeaponManager::unlockWeaponByWatchingAdd);
    d.op("updateLockStatus", &WeaponManager::updateLockStatus);
    d.op("UpdateStats", &WeaponManager::UpdateStats);
    d.op("RefreshScore", &WeaponManager::RefreshScore);
    d.op("PlayButtonClickSound", &WeaponManager::PlayButtonClickSound);
    d.op("HideAllModels", &WeaponManager::HideAllModels);
}

}  // namespace frontend
