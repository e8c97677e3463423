// The scene check: every scene file and prefab loads without an error (so every reference
// resolves and every field is known), and "MainScene" holds what each of its quests needs: a zone and a
// start per quest, each objective's target standing in its zone (or lying there as a pick-up), a
// clear shot from each vantage point to its targets, and a navigation mesh under every enemy.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ads/AdsSetup.h"
#include "combat/CombatSetup.h"
#include "combat/WeaponEffects.h"
#include "enemies/ConfinedMovement.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/Freefall.h"
#include "frontend/FrontendSetup.h"
#include "frontend/WeaponManager.h"
#include "mission/LevelManager.h"
#include "mission/LevelMission.h"
#include "mission/MissionSetup.h"
#include "mission/MissionTypes.h"
#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/PlayerRig.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SettingsPanel.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/UiDraw.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Style.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIAnimator.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"
#include "rules/Quests.h"
#include "rules/Weapons.h"
#include "tests/common/AssetEngine.h"

namespace {

using namespace engine;
using namespace physics;
namespace fs = std::filesystem;

void RegisterEverything() {
    ui::Register();
    audio::Register();
    render::Register();
    physics::Register();
    nav::Register();
    kit::Register();
    touch::Register();
    mission::Register();
    enemies::Register();
    combat::Register();
    frontend::Register();
    ads::Register();
}

// Every object below `o`, inactive ones included.
std::vector<GameObject*> Below(GameObject& o) {
    std::vector<GameObject*> out;
    for (GameObject* c : o.transform().children()) {
        out.push_back(c);
        for (GameObject* d : Below(*c)) out.push_back(d);
    }
    return out;
}

// Someone a shot or a photograph can report: a character with health (its body parts are below it).
bool IsPerson(const GameObject& o) { return o.GetComponent<kit::CharacterHealth>() != nullptr; }
// Whether `part` is `o` or lies below it.
bool Within(GameObject& part, const GameObject& o) {
    for (Transform* t = &part.transform(); t; t = t->parent())
        if (&t->gameObject() == &o) return true;
    return false;
}

// The kit's own test scene and its prefabs carry test-only components; the kit tests load them.
bool KitTestAsset(const std::string& name) { return name.rfind("Kit", 0) == 0; }

std::vector<std::string> SceneNames() {
    std::vector<std::string> out;
    for (auto& f : fs::directory_iterator(fs::path(LONGSHOT_ASSETS_DIR) / "scenes"))
        if (f.path().extension() == ".json" && !KitTestAsset(f.path().stem().string()))
            out.push_back(f.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SceneCheck : public ::testing::Test {
protected:
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<Engine> e;
    nav::NavWorld* nav = nullptr;

    void SetUp() override {
        RegisterEverything();
        log = std::make_unique<LogCapture>();
        e = testsupport::MakeAssetEngine();
        physics::Install(*e);
        nav = &nav::Install(*e);
        for (const std::string& name : SceneNames())
            e->scenes.RegisterFile(name, e->assetsDir + "/scenes/" + name + ".json");
        e->prefs.SetInt("Tutorial", 1);
        e->prefs.SetString("Scene", "MainScene");  // what level selection leaves for the loading screen
    }
    void TearDown() override {
        e.reset();
        log.reset();
    }
    // Loads a scene at the end of one frame; its behaviours have not started yet, so every zone
    // still holds its people.
    void Load(const std::string& name) {
        ASSERT_TRUE(e->scenes.LoadScene(name));
        e->Frame(1.0f / 60.0f);
        ASSERT_EQ(e->sceneName, name);
    }
    std::string Errors() const {
        std::string s;
        for (auto& t : log->Texts(LogLevel::Error)) s += t + "\n";
        return s;
    }
};

TEST_F(SceneCheck, EverySceneAndPrefabLoadsWithoutAnError) {
    for (const std::string& name : SceneNames()) {
        SCOPED_TRACE(name);
        log->Clear();
        Load(name);
        EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << Errors();
    }
    for (auto& f : fs::directory_iterator(fs::path(LONGSHOT_ASSETS_DIR) / "prefabs")) {
        const std::string name = f.path().stem().string();
        if (KitTestAsset(name)) continue;
        SCOPED_TRACE(name);
        log->Clear();
        SceneLoader loader(*e, f.path().string());
        EXPECT_NE(loader.BuildPrefab(name, nullptr), nullptr);
        EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << Errors();
    }
}

TEST_F(SceneCheck, MainSceneHoldsWhatEachQuestNeeds) {
    Load("MainScene");
    // The committed bake fits the scene: a load reads it instead of building.
    EXPECT_TRUE(nav->loadedFromBake()) << "bake it again: navbake MainScene";
    ASSERT_TRUE(nav->hasMesh());

    auto& lm = *e->FindPath("GameManager")->GetComponent<mission::LevelManager>();
    auto& table = e->FindPath("GameManager")->GetComponent<mission::LevelMission>()->levels;
    const auto quests = static_cast<std::size_t>(rules::kQuestCount);
    ASSERT_EQ(table.size(), quests);
    ASSERT_EQ(lm.zoneEnemies.size(), quests);
    ASSERT_EQ(lm.playerPositions.size(), quests);
    GameObject* panel = lm.TargetPanel.get();
    auto walker = e->FindPath("Player")->GetComponent<kit::PlayerWalker>();
    ASSERT_NE(walker, nullptr);
    const float eyeHeight = walker->standCamHeight;
    ASSERT_NE(panel, nullptr);

    for (int q = 0; q < rules::kQuestCount; ++q) {
        SCOPED_TRACE("quest " + std::to_string(q));
        GameObject* zone = lm.zoneEnemies[static_cast<std::size_t>(q)].get();
        Transform* start = lm.playerPositions[static_cast<std::size_t>(q)].get();
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(start, nullptr);
        // The player's eye: the walker's standing camera height over the start.
        const Vec3 eye = start->position() + Vec3{0, eyeHeight, 0};
        const auto& quest = table[static_cast<std::size_t>(q)];
        EXPECT_FALSE(quest.statement.empty());
        ASSERT_FALSE(quest.objectives.empty());

        // Every person of the zone stands on the navigation mesh.
        for (GameObject* p : Below(*zone)) {
            GameObject& o = *p;
            if (!IsPerson(o)) continue;
            Vec3 on;
            EXPECT_TRUE(nav->SamplePosition(o.transform().position(), on, 1.5f))
                << o.Path() << " at " << o.transform().position().x << ", " << o.transform().position().z
                << " is off the mesh";
        }
        for (const auto& obj : quest.objectives) {
            SCOPED_TRACE(obj.target);
            EXPECT_GT(obj.amount, 0);
            EXPECT_EQ(mission::StripWhitespace(obj.target), obj.target);
            bool panelEntry = false;
            for (GameObject* c : panel->transform().children()) panelEntry = panelEntry || c->name == obj.target;
            EXPECT_TRUE(panelEntry) << "no target panel entry";

            // The target's people (or pick-ups) in the zone, and at least one in a clear line of
            // fire from the vantage point: the first thing the ray meets is the target itself.
            int found = 0, seen = 0;
            std::string blockers;
            for (GameObject* p : Below(*zone)) {
                GameObject& o = *p;
                if (mission::StripWhitespace(o.name) != obj.target) continue;
                if (!IsPerson(o) && !o.CompareTag("PickUp")) continue;
                ++found;
                if (!IsPerson(o)) continue;
                // Aim at each of the target's colliders (its body parts, wherever its pose puts them).
                bool inSight = false;
                std::string why = " " + o.Path() + " unreachable";
                for (auto& part : o.GetComponentsInChildren<Collider>(false)) {
                    if (!part || part->isTrigger || !part->inWorld()) continue;
                    const Vec3 aim = part->bounds().center;
                    // The first hit along the line that is not the player (who stands at the start).
                    const RaycastHit* first = nullptr;
                    auto hits = Physics::RaycastAll(eye, aim - eye, Vec3::Distance(eye, aim) + 1);
                    for (const RaycastHit& h : hits)
                        if (h.collider &&
                            !h.collider->gameObject().transform().root().gameObject().CompareTag("Player") &&
                            (!first || h.distance < first->distance))
                            first = &h;
                    if (first && Within(first->collider->gameObject(), o))
                        inSight = true;
                    else if (first)
                        why = " " + first->collider->gameObject().Path();
                }
                if (inSight)
                    ++seen;
                else
                    blockers += why;
            }
            EXPECT_GE(found, obj.amount) << "fewer targets in the zone than the objective asks";
            // Pick-ups are walked to, not shot.
            if (found > 0 && obj.target != "Intel") {
                EXPECT_GT(seen, 0) << "no target in sight of Start" << q << "; in the way:" << blockers;
            }
        }
    }
}

// Quest 5 opens with the drop-in and quest 9 is fought from two firing positions: both live in
// their quest's zone, so they start only with that quest.
TEST_F(SceneCheck, TheDropInAndTheFiringPositionsBelongToTheirQuests) {
    Load("MainScene");
    auto& lm = *e->FindPath("GameManager")->GetComponent<mission::LevelManager>();
    GameObject* player = e->FindPath("Player");
    ASSERT_NE(player, nullptr);
    for (int q = 0; q < rules::kQuestCount; ++q) {
        GameObject& zone = *lm.zoneEnemies[static_cast<std::size_t>(q)];
        EXPECT_EQ(zone.GetComponentInChildren<enemies::Freefall>(true) != nullptr, q == 5) << q;
        EXPECT_EQ(zone.GetComponentInChildren<enemies::ConfinedMovement>(true) != nullptr, q == 9) << q;
    }
    auto fall = lm.zoneEnemies[5]->GetComponentInChildren<enemies::Freefall>(true);
    EXPECT_EQ(fall->Player.get(), player);
    ASSERT_FALSE(fall->models.empty());
    EXPECT_TRUE(fall->models[0] && fall->Glider && fall->flightCamera);
    // The rig starts beside the player's start, high up, over ground it can land on: the fields
    // are "Dirt", so the landing field is the one "Environment" ground in reach.
    const Vec3 rig = fall->transform().position();
    EXPECT_GT(rig.y - lm.playerPositions[5]->position().y, -1.0f);
    bool field = false;
    for (GameObject* o : Below(*lm.zoneEnemies[5]))
        field = field || (o->CompareTag("Environment") && o->GetComponent<Collider>());
    EXPECT_TRUE(field);

    auto move = lm.zoneEnemies[9]->GetComponentInChildren<enemies::ConfinedMovement>(true);
    ASSERT_EQ(move->points.size(), 2u);
    ASSERT_TRUE(move->points[0] && move->points[1]);
    // Element 0 (the right, where a quest starts) is the start position; element 1 the second spot.
    EXPECT_LT(Vec3::Distance(move->points[0]->position(), lm.playerPositions[9]->position()), 0.1f);
    EXPECT_GT(Vec3::Distance(move->points[1]->position(), move->points[0]->position()), 5.0f);
    // The walk lasts 3 seconds: its speed covers the distance in that time.
    EXPECT_GE(move->speed * 3, Vec3::Distance(move->points[1]->position(), move->points[0]->position()));
    auto rigHolder = move->playerComponent ? move->playerComponent->GetComponent<kit::PlayerRig>() : nullptr;
    ASSERT_NE(rigHolder, nullptr);
    EXPECT_EQ(rigHolder->playerObj.get(), player);
}

}  // namespace

namespace {

// Quest 0 hides every touch zone but AIM and Use during its intro; the movement stick and the look
// area are not zones that rule reaches, so a touch player can still walk and aim afterwards. The
// mission popups write the statement into their first text and keep their headings.
TEST_F(SceneCheck, QuestZeroKeepsTheSticksAndThePopupsKeepTheirHeadings) {
    e->prefs.SetInt("Quest", 0);
    Load("MainScene");
    for (int i = 0; i < 13 * 60; ++i) e->Frame(1.0f / 60.0f);
    auto zone = [&](const char* path) { return e->FindPath(path)->GetComponent<touch::TouchZone>(); };
    for (const char* stick : {"TouchControls/Sticks/Move", "TouchControls/Sticks/Look"}) {
        SCOPED_TRACE(stick);
        ASSERT_NE(zone(stick), nullptr);
        EXPECT_TRUE(zone(stick)->zoneEnabled);
        EXPECT_TRUE(zone(stick)->visible);
    }
    EXPECT_FALSE(zone("TouchControls/Fire")->zoneEnabled);  // the rule itself still applies
    EXPECT_TRUE(zone("TouchControls/RUN")->zoneEnabled);

    const std::string statement = e->FindPath("GameManager")->GetComponent<mission::LevelMission>()->quest;
    ASSERT_FALSE(statement.empty());
    GameObject* info = e->FindPath("PopupCanvas/InfoPopUp");
    ASSERT_TRUE(info->activeSelf());
    EXPECT_EQ(info->GetComponentInChildren<ui::Text>(true)->text, statement);
    EXPECT_EQ(e->FindPath("PopupCanvas/InfoPopUp/Title")->GetComponent<ui::Text>()->text, "MISSION");
    EXPECT_NE(e->FindPath("PopupCanvas/QuestInfoPanel/Title")->GetComponent<ui::Text>()->text, "");
    EXPECT_EQ(e->FindPath("PopupCanvas/QuestInfoPanel")->transform().children().front()->name, "Statement");
}

}  // namespace

namespace {

// A quest fought from two firing positions: every person an objective counts can be shot in the
// head from at least one of them (the first thing a ray from that eye meets is the person's head).
TEST_F(SceneCheck, EveryTargetOfAFiringPositionQuestIsInSightOfOneOfThem) {
    Load("MainScene");
    auto& lm = *e->FindPath("GameManager")->GetComponent<mission::LevelManager>();
    auto& table = e->FindPath("GameManager")->GetComponent<mission::LevelMission>()->levels;
    const float eyeHeight = e->FindPath("Player")->GetComponent<kit::PlayerWalker>()->standCamHeight;
    auto inSight = [&](Vec3 eye, GameObject& o) {
        for (auto& part : o.GetComponentsInChildren<Collider>(false)) {
            if (!part || part->isTrigger || !part->inWorld() || part->gameObject().name != "Head") continue;
            const Vec3 aim = part->bounds().center;
            const RaycastHit* first = nullptr;
            auto hits = Physics::RaycastAll(eye, aim - eye, Vec3::Distance(eye, aim) + 1);
            for (const RaycastHit& h : hits)
                if (h.collider && !h.collider->gameObject().transform().root().gameObject().CompareTag("Player") &&
                    (!first || h.distance < first->distance))
                    first = &h;
            if (first && Within(first->collider->gameObject(), o)) return true;
        }
        return false;
    };
    int quests = 0;
    for (std::size_t q = 0; q < table.size() && q < lm.zoneEnemies.size(); ++q) {
        GameObject* zone = lm.zoneEnemies[q].get();
        auto move = zone ? zone->GetComponentInChildren<enemies::ConfinedMovement>(true) : nullptr;
        if (!move) continue;
        ++quests;
        SCOPED_TRACE("quest " + std::to_string(q));
        std::vector<Vec3> eyes;
        for (auto& p : move->points)
            if (p) eyes.push_back(p->position() + Vec3{0, eyeHeight, 0});
        ASSERT_EQ(eyes.size(), 2u);
        std::set<std::string> wanted;
        for (const auto& obj : table[q].objectives) wanted.insert(obj.target);
        int people = 0;
        for (GameObject* p : Below(*zone)) {
            if (!IsPerson(*p) || !wanted.count(mission::StripWhitespace(p->name))) continue;
            ++people;
            const Vec3 at = p->transform().position();
            EXPECT_TRUE(inSight(eyes[0], *p) || inSight(eyes[1], *p))
                << p->Path() << " at " << at.x << ", " << at.y << ", " << at.z
                << " is hidden from both firing positions";
        }
        EXPECT_GT(people, 0);
    }
    EXPECT_GT(quests, 0);
}

}  // namespace

namespace {

// The player's weapons as the scene gives them: every gun wanders from the hip (the pistol least,
// the rifles more), an aimed shot goes where the sights point except for the shotgun's pellets,
// which keep a cone, and the sniper scope's shot is exact. The photo camera fires no bullet.
// What each surface throws up when shot, as the town's tags choose it: the shapes it bursts, and a
// cloud or flash big enough to read through the scope at a hundred metres and more.
TEST_F(SceneCheck, EachSurfaceBurstsItsOwnShapesAndSomethingThatReadsFromAfar) {
    Load("MainScene");
    auto fx = e->FindPath("Player")->GetComponentInChildren<combat::WeaponEffects>(true);
    ASSERT_TRUE(fx);
    using render::FxShape;
    struct Case {
        const char* tag;
        std::set<FxShape> shapes;
        float readsAt;  // metres across the largest thing it shows, at the largest
    };
    const Case cases[] = {
        {"Dirt", {FxShape::Chip, FxShape::Puff}, 1.2f},
        {"Stone", {FxShape::Chip, FxShape::Puff}, 1.2f},
        {"Wood", {FxShape::Chip, FxShape::Puff}, 1.0f},
        {"Metal", {FxShape::Spark, FxShape::Glint, FxShape::Puff}, 0.5f},
        {"Glass", {FxShape::Chip, FxShape::Glint}, 0.1f},
        {"Water", {FxShape::Droplet, FxShape::Puff}, 0.7f},
        {"Flesh", {FxShape::Droplet, FxShape::Puff}, 1.0f},
        {"", {FxShape::Spark, FxShape::Glint, FxShape::Puff}, 0.5f},  // untagged: as metal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const auto row = fx->RowFor(c.tag);
        ASSERT_TRUE(row.impact);
        std::set<FxShape> shapes;
        float largest = 0;
        for (auto& ps : row.impact->GetComponentsInChildren<fx::ParticleSystem>(true)) {
            shapes.insert(ps->Shape());
            largest = std::max(largest, ps->startSize * std::max(1.0f, ps->sizeOverLife) * (1 + ps->variation));
            EXPECT_LE(ps->maxParticles, 256);
        }
        EXPECT_EQ(shapes, c.shapes);
        EXPECT_GE(largest, c.readsAt);
    }
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << Errors();
}

TEST_F(SceneCheck, ThePlayersWeaponsSpreadFromTheHipOnly) {
    Load("MainScene");
    std::map<std::string, kit::WeaponBehavior*> guns;
    for (auto& w : e->FindPath("Player")->GetComponentsInChildren<kit::WeaponBehavior>(true))
        guns[w->weaponName] = w.get();
    for (const char* name : {"M1911", "M4", "Shotgun", "AK47", "Dragunov", "PhotoCamera"})
        ASSERT_TRUE(guns.count(name)) << name;
    EXPECT_EQ(guns["PhotoCamera"]->ShotCone(false), 0);
    for (const char* rifle : {"M4", "AK47", "Dragunov"}) {
        SCOPED_TRACE(rifle);
        EXPECT_GT(guns[rifle]->ShotCone(false), guns["M1911"]->ShotCone(false));
        EXPECT_LE(guns[rifle]->ShotCone(false), 5);
        EXPECT_EQ(guns[rifle]->ShotCone(true), 0);
    }
    EXPECT_GT(guns["M1911"]->ShotCone(false), 0);
    EXPECT_EQ(guns["M1911"]->ShotCone(true), 0);
    const kit::WeaponBehavior& shotgun = *guns["Shotgun"];
    EXPECT_GT(shotgun.projectileCount, 1);
    EXPECT_GT(shotgun.ShotCone(true), 0);
    EXPECT_GE(shotgun.ShotCone(false), shotgun.ShotCone(true));
}

// The weapon table and the scenes agree: every row arms a weapon of the player's inventory in its
// slot, which takes the row's sight, zoom steps and ballistics at the mission's start, and the
// shop sells every row, in order, with the row's name and price.
TEST_F(SceneCheck, EveryWeaponOfTheTableIsArmedAndOnSale) {
    Load("MainScene");
    e->Frame(1.0f / 60.0f);  // the mission controller's start arms the weapons
    auto inv = e->FindPath("Player/CameraRig/MainCamera/Weapons")->GetComponent<kit::WeaponInventory>();
    ASSERT_TRUE(inv);
    for (const rules::WeaponRules& row : rules::Weapons()) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(inv->HasWeapon(row.slot));
        auto gun = inv->weaponOrder.at(static_cast<std::size_t>(row.slot))->GetComponent<kit::WeaponBehavior>();
        ASSERT_TRUE(gun);
        EXPECT_EQ(gun->weaponName, row.key);
        EXPECT_EQ(gun->zoomSteps, row.zoomSteps);
        EXPECT_EQ(gun->muzzleSpeed, row.muzzleSpeed);
        EXPECT_EQ(gun->firstPersonScope, row.sight == rules::Sight::Scope);
    }
    // The drop-in flies a dummy carrying each weapon of the table.
    const auto falls = e->FindObjectsOfType<enemies::Freefall>(true);
    EXPECT_FALSE(falls.empty());
    for (auto& fall : falls)
        EXPECT_EQ(static_cast<int>(fall->models.size()), rules::WeaponCount()) << fall->ObjectPath();
    Load("InAppPurchase");
    e->Frame(1.0f / 60.0f);
    auto shop = e->FindObjectOfType<frontend::WeaponManager>();
    ASSERT_TRUE(shop);
    ASSERT_EQ(static_cast<int>(shop->weapons.size()), rules::WeaponCount());
    for (int i = 0; i < rules::WeaponCount(); ++i) {
        EXPECT_EQ(shop->weapons[static_cast<std::size_t>(i)].name, rules::WeaponFor(i)->displayName);
        EXPECT_EQ(shop->weapons[static_cast<std::size_t>(i)].price, rules::WeaponFor(i)->price);
        EXPECT_TRUE(shop->weapons[static_cast<std::size_t>(i)].Model) << i;
    }
}

// How far the glyphs of `t`, laid out as the UI pass draws them (wrapped at spaces, at the drawn
// size), reach outside its rectangle, in pixels; 0 when inside.
// Texts laid out at all are counted in `measured`.
float OverflowOf(render::UiBuilder& b, const ui::Text& t, int& measured) {
    ui::UIFrame f;
    if (!ui::ComputeFrame(t.gameObject(), f)) return 0;
    ui::Rect r = f.ToScreen();
    if (r.width <= 0 || r.height <= 0 || t.text.empty()) return 0;
    const float size = t.drawnFontSize() * std::fabs(f.scale.y);
    b.Clear();
    b.AddText(t.text, t.font, size, t.alignment, r, Color::white());
    if (b.vertices().empty()) return 0;
    ++measured;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const render::UiVertex& v : b.vertices()) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    // A descender or an accent may touch the edge of a tight row: a quarter of the type's size.
    const float slack = 0.25f * size + 1;
    return std::max({r.x - x0 - 1, x1 - r.xMax() - 1, r.y - y0 - slack, y1 - r.yMax() - slack, 0.0f});
}

// Every looked-up text of every scene fits its rectangle in every language, on a desktop window
// and on a phone held sideways (the longest words are the German ones).
TEST_F(SceneCheck, EveryLookedUpTextFitsItsRectangleInEveryLanguage) {
    render::FontAtlas atlas;
    render::FontAtlas::FontDir() = std::string(LONGSHOT_ASSETS_DIR) + "/fonts";
    render::UiBuilder builder(atlas);
    std::vector<std::string> spilling;
    int measured = 0;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{915, 412}})
        for (const std::string& lang : ui::texts::Languages()) {
            e->screenWidth = w;
            e->screenHeight = h;
            ui::texts::SetLanguage(lang);
            for (const std::string& scene : SceneNames()) {
                Load(scene);
                for (auto& t : e->FindObjectsOfType<ui::Text>(true)) {
                    if (!t || t->key.empty()) continue;
                    if (float by = OverflowOf(builder, *t, measured); by > 0)
                        spilling.push_back(std::to_string(w) + "x" + std::to_string(h) + " " + lang + " " +
                                           t->gameObject().Path() + " (" + t->key + ") by " +
                                           std::to_string(static_cast<int>(std::ceil(by))) + " px: " + t->text);
                }
            }
        }
    ui::texts::SetLanguage(ui::texts::kEnglish);
    EXPECT_GT(measured, 400) << "the scenes' texts were laid out";
    std::string list;
    for (const auto& s : spilling) list += s + "\n";
    EXPECT_TRUE(spilling.empty()) << spilling.size() << " texts spill out of their rectangles:\n" << list;
}

// Every screen, popup and HUD label speaks with one voice: each text of every scene (those the
// screens make in code at their start included) is set at a step of the type scale in a colour of
// the text palette, each filled button in one of the palette's fills and each popup on the popup's
// ground (a dark veil when it covers the screen). The exceptions: a
// target's name on the mission's tab, made as large as fits and, for the longest names, smaller
// than the smallest step; and the ad network's own views (a stand-in here), which are not ours.
TEST_F(SceneCheck, EveryTextAndButtonIsOnTheTypeScaleAndPalette) {
    std::vector<std::string> off;
    int texts = 0, buttons = 0;
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        e->Frame(1.0f / 60.0f);  // the screens' own starts make their texts
        for (auto& t : e->FindObjectsOfType<ui::Text>(true)) {
            if (!t || !ui::Canvas::RootOf(t->gameObject()) || t->gameObject().Path().rfind("AdLayer/", 0) == 0)
                continue;
            ++texts;
            const std::string path = scene + ": " + t->gameObject().Path();
            const bool fittedName = t->gameObject().name == "Name" &&
                                    path.find("/TargetPanelFrame/Targets/") != std::string::npos &&
                                    t->fontSize < ui::style::kCaption;
            if (!ui::style::TypeStepOf(t->fontSize) && !fittedName)
                off.push_back(path + " at size " + std::to_string(t->fontSize));
            if (!ui::style::TextColourOf(t->color)) off.push_back(path + " in a colour off the palette");
        }
        // A popup stands on the popup's ground, or is a dark veil when it covers the screen.
        for (auto& m : e->FindObjectsOfType<ui::Modal>(true)) {
            auto img = m ? m->gameObject().GetComponent<ui::Image>() : nullptr;
            if (!img || m->gameObject().Path().rfind("AdLayer/", 0) == 0) continue;
            const ui::style::Swatch* ground = ui::style::FillOf(img->color);
            if (!ground || (ground->name != "panel" && ground->name != "veil"))
                off.push_back(scene + ": " + m->gameObject().Path() + " is a popup off the popup's ground");
        }
        for (auto& b : e->FindObjectsOfType<ui::Button>(true)) {
            auto img = b ? b->gameObject().GetComponent<ui::Image>() : nullptr;
            if (!img || !img->sprite.empty() || b->gameObject().Path().rfind("AdLayer/", 0) == 0) continue;
            ++buttons;
            if (!ui::style::FillOf(img->color))
                off.push_back(scene + ": " + b->gameObject().Path() + " filled off the palette");
        }
    }
    EXPECT_GT(texts, 200) << "the scenes' texts were looked at";
    EXPECT_GT(buttons, 40);
    std::string list;
    for (const auto& s : off) list += s + "\n";
    EXPECT_TRUE(off.empty()) << off.size() << " off the scale or palette:\n" << list;
}
}  // namespace

namespace {

// Played by two thumbs on a phone held sideways (915 x 412 points at 2.6 pixels each) and on a
// 1280 x 720 touch screen: every touch button is at least a thumb (48 points) across, no two
// controls overlap, and none lies over the HUD pieces a player reads or taps.
TEST_F(SceneCheck, TouchControlsAreThumbSizedAndClearOfTheHud) {
    e->prefs.SetInt("Quest", 0);
    Load("MainScene");
    struct Screen {
        int w, h;
        float density;
    };
    const char* hud[] = {"HUDCanvas/HudPanel/Minimap",    "HUDCanvas/HudPanel/AmmoPanel",
                         "HUDCanvas/HudPanel/CamSetting", "HUDCanvas/HudPanel/CameraSettingPanel",
                         "HUDCanvas/HudPanel/TimePanel",  "HUDCanvas/HudPanel/PauseButton",
                         "HUDCanvas/HudPanel/InfoButton", "HUDCanvas/HudPanel/SettingsButton",
                         "HUDCanvas/HudPanel/ScorePanel", "HUDCanvas/HudPanel/CoinsPanel",
                         "HUDCanvas/HudPanel/HealthBar",  "HUDCanvas/SnapButton"};
    auto overlap = [](const ui::Rect& a, const ui::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (Screen s : {Screen{2379, 1071, 2.6f}, Screen{1280, 720, 1}}) {
        e->screenWidth = s.w;
        e->screenHeight = s.h;
        ui::Canvas::SetScreenDensity(s.density);
        std::vector<std::pair<std::string, ui::Rect>> zones;
        for (auto& controls : e->FindObjectsOfType<touch::TouchControls>())
            for (auto& z : controls->zones()) {
                ui::Rect r{z->rectMin.x * s.w, z->rectMin.y * s.h, z->rectSize.x * s.w, z->rectSize.y * s.h};
                if (z->kind != touch::ZoneKind::Area) {
                    EXPECT_GE(std::min(r.width, r.height), 48 * s.density) << z->name() << " at " << s.w;
                    zones.emplace_back(z->name(), r);
                }
            }
        ASSERT_GE(zones.size(), 8u);
        // Quest 9's firing positions are changed while scoped: those buttons keep off the scope's
        // readout, breath gauge and hint.
        for (const auto& [name, r] : zones) {
            if (name != "Left" && name != "Right") continue;
            for (const char* piece :
                 {"HUDCanvas/HudPanel/ScopeReadout", "HUDCanvas/HudPanel/ScopeHint", "HUDCanvas/HudPanel/BreathGauge"})
                EXPECT_FALSE(overlap(r, ui::ScreenRectOf(*e->FindPath(piece))))
                    << name << " over " << piece << " at " << s.w;
        }
        for (std::size_t i = 0; i < zones.size(); ++i) {
            for (std::size_t j = i + 1; j < zones.size(); ++j)
                EXPECT_FALSE(overlap(zones[i].second, zones[j].second))
                    << zones[i].first << " and " << zones[j].first << " at " << s.w;
            for (const char* piece : hud) {
                GameObject* o = e->FindPath(piece);
                ASSERT_NE(o, nullptr) << piece;
                EXPECT_FALSE(overlap(zones[i].second, ui::ScreenRectOf(*o)))
                    << zones[i].first << " over " << piece << " at " << s.w;
            }
        }
    }
    ui::Canvas::SetScreenDensity(0);
}

}  // namespace

namespace {

struct PhoneScreen {
    int w, h;
    float density;
    const char* name;
};
// Two phones held sideways (915 x 412 points at 2.6 pixels each, 844 x 390 at 3) and a 1280 x 720
// desktop window.
constexpr PhoneScreen kScreens[] = {
    {2379, 1071, 2.6f, "915x412"}, {2532, 1170, 3.0f, "844x390"}, {1280, 720, 1.0f, "1280x720"}};

// More than a pixel's sliver in common (pieces laid edge to edge may share one).
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x + 1 < b.xMax() && b.x + 1 < a.xMax() && a.y + 1 < b.yMax() && b.y + 1 < a.yMax();
}

// The HUD's pieces stand apart on every screen: the top row (health, timer, pause, info, settings,
// score, coins), the minimap under it, and quest 0's photo camera panel and icon beside the closed
// target panel's tab (which stays tappable).
TEST_F(SceneCheck, HudPiecesStandApartOnPhonesAndTheDesktop) {
    e->prefs.SetInt("Quest", 0);
    Load("MainScene");
    GameObject* frame = e->FindPath("HUDCanvas/HudPanel/TargetPanelFrame");
    ASSERT_NE(frame, nullptr);
    // Where the panel rests once its opening slide is over.
    auto anim = frame->GetComponent<ui::UIAnimator>();
    ASSERT_TRUE(anim);
    const ui::UIAnimState* closed = nullptr;
    for (const auto& st : anim->states)
        if (st.name == "closeTargetPanel") closed = &st;
    ASSERT_TRUE(closed && !closed->tweens.empty());
    frame->transform().localPosition = closed->tweens.front().to;
    const char* pieces[] = {"HUDCanvas/HudPanel/HealthBar",
                            "HUDCanvas/HudPanel/HealthText",
                            "HUDCanvas/HudPanel/TimePanel",
                            "HUDCanvas/HudPanel/PauseButton",
                            "HUDCanvas/HudPanel/InfoButton",
                            "HUDCanvas/HudPanel/SettingsButton",
                            "HUDCanvas/HudPanel/ScorePanel",
                            "HUDCanvas/HudPanel/CoinsPanel",
                            "HUDCanvas/HudPanel/Minimap",
                            "HUDCanvas/HudPanel/CamSetting",
                            "HUDCanvas/HudPanel/CameraSettingPanel",
                            "HUDCanvas/HudPanel/TargetPanelFrame/Tab"};
    for (const PhoneScreen& s : kScreens) {
        e->screenWidth = s.w;
        e->screenHeight = s.h;
        ui::Canvas::SetScreenDensity(s.density);
        std::vector<std::pair<std::string, ui::Rect>> rects;
        for (const char* p : pieces) {
            GameObject* o = e->FindPath(p);
            ASSERT_NE(o, nullptr) << p;
            ui::Rect r = ui::ScreenRectOf(*o);
            float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
            r = {x0, y0, std::min(r.xMax(), float(s.w)) - x0, std::min(r.yMax(), float(s.h)) - y0};
            EXPECT_GT(r.width, 0) << p << " is on the screen at " << s.name;
            rects.emplace_back(p, r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i].second, rects[j].second))
                    << rects[i].first << " and " << rects[j].first << " overlap at " << s.name;
        // Closed, nothing of the panel but its tab is left on the screen (no ends of its entries).
        EXPECT_LE(ui::ScreenRectOf(*frame).xMax(), 1.0f) << s.name;
        for (GameObject* entry : frame->transform().Find("Targets")->gameObject().transform().children())
            EXPECT_LE(ui::ScreenRectOf(*entry).xMax(), 1.0f) << entry->name << " at " << s.name;
    }
    // Opened, the target panel lies over the photo camera's hints (it is drawn after them, nearly
    // opaque), rather than under them or mixed with them.
    const auto& hud = frame->transform().parent()->children();
    auto at = [&](const char* name) {
        return std::find_if(hud.begin(), hud.end(), [&](GameObject* o) { return o->name == name; }) - hud.begin();
    };
    EXPECT_GT(at("TargetPanelFrame"), at("CameraSettingPanel"));
    EXPECT_GE(frame->GetComponent<ui::Image>()->color.a, 0.9f);
    ui::Canvas::SetScreenDensity(0);
}

}  // namespace

namespace {

// The settings page played by touch, from the main menu and from a mission: the key and pad
// bindings and the desktop window's rows are gone, the rows a finger uses are tall, apart and on
// the page; a key press brings the bindings back.
TEST_F(SceneCheck, TheSettingsPageOnATouchScreenShowsWhatAFingerUses) {
    const std::pair<const char*, const char*> pages[] = {{"MainMenu", "OptionsCanvas/OptionsPopUp"},
                                                         {"MainScene", "PopupCanvas/OptionsPopUp"}};
    const std::set<std::string> desktopOnly = {"DisplayMode", "WindowSize", "VSync", "FrameCap", "ResetControls"};
    auto frame = [&] { e->Frame(1.0f / 60.0f); };
    for (const PhoneScreen& s : {kScreens[0], kScreens[2]})
        for (auto [scene, path] : pages) {
            e->screenWidth = s.w;
            e->screenHeight = s.h;
            ui::Canvas::SetScreenDensity(s.density);
            Load(scene);
            GameObject* page = e->FindPath(path);
            ASSERT_NE(page, nullptr) << path;
            auto panel = page->GetComponent<kit::SettingsPanel>();
            ASSERT_TRUE(panel);
            // A tap somewhere harmless, then the page opens (as its button does).
            e->input.InjectTouch(7, {1, 1}, TouchPhase::Began);
            frame();
            e->input.InjectTouch(7, {1, 1}, TouchPhase::Ended);
            frame();
            ASSERT_EQ(e->input.lastDevice(), InputDevice::Touch);
            panel->Open();
            frame();
            const ui::Rect pageRect = ui::ScreenRectOf(*page);
            std::vector<std::pair<std::string, ui::Rect>> rows;
            for (GameObject* c : page->transform().children()) {
                GameObject& row = *c;
                const std::string name = row.name;
                bool hidden = name.rfind("Bind", 0) == 0 || desktopOnly.count(name);
                EXPECT_EQ(row.activeSelf(), !hidden) << scene << " " << name << " at " << s.name;
                if (!row.activeSelf() || !row.GetComponent<ui::Button>()) continue;
                ui::Rect r = ui::ScreenRectOf(row);
                // A thumb's reach: the page's height cannot give every row 48 points, but each is
                // well over the 20 points the desktop rows have.
                EXPECT_GE(r.height, 34 * s.density) << scene << " " << name << " at " << s.name;
                EXPECT_TRUE(r.x >= pageRect.x && r.xMax() <= pageRect.xMax() && r.y >= pageRect.y &&
                            r.yMax() <= pageRect.yMax())
                    << scene << " " << name << " lies off the page at " << s.name;
                rows.emplace_back(name, r);
            }
            EXPECT_EQ(rows.size(), 16u) << scene << ": fifteen settings and Close";
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (std::size_t j = i + 1; j < rows.size(); ++j)
                    EXPECT_FALSE(Overlap(rows[i].second, rows[j].second))
                        << scene << " " << rows[i].first << " and " << rows[j].first << " at " << s.name;
            // Back at a keyboard: the bindings are there again.
            e->input.InjectKey(Key::LeftShift, true);
            frame();
            e->input.InjectKey(Key::LeftShift, false);
            frame();
            GameObject* reload =
                page->transform().Find("BindReload") ? &page->transform().Find("BindReload")->gameObject() : nullptr;
            ASSERT_NE(reload, nullptr);
            EXPECT_TRUE(reload->activeSelf()) << scene << " at " << s.name;
            EXPECT_TRUE(page->transform().Find("WindowSize")->gameObject().activeSelf());
            panel->Close();
        }
    ui::Canvas::SetScreenDensity(0);
}

}  // namespace
