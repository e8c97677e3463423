// The text tables: every language has every text, lookups fall back to English and say so once,
// the scenes draw their words from the tables, and a change of language reaches the texts on
// screen at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UiSetup.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

// The build must define LONGSHOT_ASSETS_DIR. The tests read the real asset files, so an edit to a
// table or a scene can fail them without any change in code.
const fs::path kAssets = LONGSHOT_ASSETS_DIR;

// A file that can't be opened reads as no text, which the parser rejects with an exception, so a
// missing file fails the test rather than passing as an empty table.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// Returns the names inside braces, without the braces. Being a set, it ignores order and repeats,
// so a translation may move a part or use it twice. Only lowercase letters and underscores count:
// "{coins}" gives "coins", while "{Coins}" gives nothing.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex part(R"(\{([a-z_]+)\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), part); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

// Keys whose English is the scene's own words (a quest's statement, a person's name): only the
// other languages list them.
bool SceneEnglish(const std::string& key) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // "name.Boss1" passes, "language.name" does not.
    return key.rfind("quest.", 0) == 0 || key.rfind("name.", 0) == 0 || key.rfind("place.", 0) == 0;
}

// Every test leaves the game in English, as it found it.
struct Texts : ::testing::Test {
    // The current language belongs to ui::texts and not to the fixture, so without the reset in
    // the destructor a test that switches it would change what the next one reads.
    Texts() { ui::texts::LoadFolder((kAssets / "text").string()); }
    ~Texts() override { ui::texts::SetLanguage(ui::texts::kEnglish); }
};

// The check runs both ways: each English key must be in the other table with the same parts, and
// each key of the other table must be English or one of the scenes' own.
TEST_F(Texts, EveryLanguageHasEveryTextWithTheSamePartsAndNothingElse) {
    nlohmann::json en = ReadJson(kAssets / "text" / "en.json");
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "text")) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "en") continue;
        ++languages;
        SCOPED_TRACE(entry.path().filename().string());
        nlohmann::json other = ReadJson(entry.path());
        for (auto& [key, value] : en.items()) {
            // This has to stop the test, because indexing a missing key below would insert a null,
            // and reading that as a string throws.
            ASSERT_TRUE(other.contains(key)) << key;
            std::string shown = other[key].get<std::string>();
            EXPECT_FALSE(shown.empty()) << key;
            EXPECT_EQ(Placeholders(shown), Placeholders(value.get<std::string>())) << key;
        }
        for (auto& [key, value] : other.items()) {
            EXPECT_TRUE(en.contains(key) || SceneEnglish(key)) << key << " is in no English table";
            EXPECT_FALSE(value.get<std::string>().empty()) << key;
        }
        EXPECT_NE(other["language.name"], en["language.name"]);
    }
    // With no second table in the folder the loop above would check nothing and still pass.
    EXPECT_GE(languages, 1) << "a second language";
    // The built-in English is the file's.
    for (auto& [key, value] : en.items()) EXPECT_EQ(ui::Tr(key), value.get<std::string>()) << key;
}

// Every word a scene shows comes from a table; what stays as written is numbers, signs and the
// single letters of keys.
TEST_F(Texts, EveryWordTheScenesShowIsLookedUp) {
    // Offenders are collected rather than failed on the spot, so one run lists them all. The walk
    // is a std::function because it calls itself for the children, and it extends the path at each
    // level, giving messages such as "menu.json/Canvas/Title: Play".
    std::vector<std::string> literal, unknown;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& where) {
        std::string here = where + "/" + o.value("name", std::string("?"));
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            if (c.value("type", "") == "Text") {
                std::string text = fields.value("text", std::string());
                std::string key = fields.value("key", std::string());
                // Two ASCII letters in a row make a word: "E" or "1/3" may stand as written, "OK"
                // may not.
                static const std::regex word("[A-Za-z]{2}");
                if (key.empty() && std::regex_search(text, word)) literal.push_back(here + ": " + text);
                // A scene's own key may be absent from the tables as long as the scene gives its
                // English beside it; with an empty text it is reported like any other unknown key.
                if (!key.empty() && !ui::HasText(key) && !(SceneEnglish(key) && !text.empty()))
                    unknown.push_back(here + ": " + key);
            }
            if (c.value("type", "") == "InputHintText")
                // Each device's wording by key, or as written when it holds no words (a key's
                // letter under a button, nothing on a touch screen).
                for (const char* f : {"desktop", "touch", "pad"}) {
                    std::string key = fields.value(std::string(f) + "Key", std::string());
                    std::string text = fields.value(f, std::string());
                    static const std::regex word("[A-Za-z]{2}");
                    if (!key.empty() && !ui::HasText(key)) unknown.push_back(here + " " + f + "Key: " + key);
                    if (key.empty() && std::regex_search(text, word)) literal.push_back(here + " " + f + ": " + text);
                    // Only the desktop wording is required. A touch screen may show nothing, and a
                    // pad without its own wording uses the desktop one.
                    if (key.empty() && text.empty() && std::string(f) == "desktop")
                        unknown.push_back(here + " desktopKey: ");
                }
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, here);
    };
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::directory_iterator(kAssets / folder)) {
            if (entry.path().extension() != ".json") continue;
            nlohmann::json doc = ReadJson(entry.path());
            // A file with an "objects" list has several roots to walk; any other JSON object is
            // taken as a single root itself.
            if (doc.is_object() && doc.contains("objects"))
                for (const auto& o : doc["objects"]) walk(o, entry.path().filename().string());
            else if (doc.is_object())
                walk(doc, entry.path().filename().string());
        }
    EXPECT_EQ(literal, std::vector<std::string>{}) << "texts written in a scene instead of a key";
    EXPECT_EQ(unknown, std::vector<std::string>{}) << "keys no table has";
}

TEST_F(Texts, AMissingTextShowsTheEnglishOrTheKeyAndIsLoggedOnce) {
    // The table holds just two texts, so every other lookup in this test has to fall back.
    ASSERT_TRUE(ui::texts::LoadTable("xx", R"({"language.name": "Test", "common.back": "BACK-XX"})", "a test"));
    ASSERT_TRUE(ui::texts::SetLanguage("xx"));
    LogCapture log;
    EXPECT_EQ(ui::Tr("common.back"), "BACK-XX");
    EXPECT_EQ(ui::Tr("common.next"), "NEXT");  // not in this table: the English
    EXPECT_EQ(ui::Tr("common.next"), "NEXT");
    EXPECT_EQ(ui::Tr("no.such.text"), "no.such.text");      // in none: the key, never a blank
    EXPECT_EQ(ui::TrOr("name.Boss1", "Boss 1"), "Boss 1");  // the scene's own English
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Texts: \"common.next\" is missing from the xx table; showing the English text"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Texts: \"no.such.text\" is missing from the en table; showing the key"), 1);
    // One error each for common.next, no.such.text and name.Boss1; the second lookup of
    // common.next adds none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    // In English a scene's own words are the English: nothing to report.
    ui::texts::SetLanguage(ui::texts::kEnglish);
    log.Clear();
    EXPECT_EQ(ui::TrOr("name.Boss1", "Boss 1"), "Boss 1");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(Texts, PartsAreFilledInByNameAndABraceOfNoPartStays) {
    ASSERT_TRUE(ui::texts::LoadTable("xx", R"({"t.one": "{b} before {a}, {unknown} {", "t.two": "{a}{a}"})", "a test"));
    // Loading a table does not select it, so this lookup is still in English.
    EXPECT_EQ(ui::Tr("reward.daily_coins", {{"coins", "300"}}), "You Got 300 Free Coins!");
    ui::texts::SetLanguage("xx");
    EXPECT_EQ(ui::Tr("t.one", {{"a", "1"}, {"b", "2"}}), "2 before 1, {unknown} {");
    // Both places receive the value "{a}" as it is. Scanning the result again would find the same
    // part in it each time.
    EXPECT_EQ(ui::Tr("t.two", {{"a", "{a}"}}), "{a}{a}");  // a value is not read again
}

TEST_F(Texts, ABrokenTableIsLoggedAndTheOthersStay) {
    LogCapture log;
    // Three ways to be broken: a list instead of an object, a value that isn't a string, and JSON
    // that ends too early. Each is refused, so "yy" can't be selected further down.
    EXPECT_FALSE(ui::texts::LoadTable("yy", "[1, 2]", "yy.json"));
    EXPECT_FALSE(ui::texts::LoadTable("yy", R"({"a": 3})", "yy.json"));
    EXPECT_FALSE(ui::texts::LoadTable("yy", "{", "yy.json"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Texts: yy.json: \"a\" is not a string; it is not used"));
    EXPECT_FALSE(ui::texts::SetLanguage("yy"));
    EXPECT_EQ(ui::texts::Current(), "en");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Texts: no table for the language \"yy\"; showing English"));
    EXPECT_EQ(ui::Tr("common.back"), "BACK");
}

TEST_F(Texts, TheSystemLocalePicksATableOrEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"de-AT", "de"}, {"DE", "de"}, {"de@euro", "de"},
        {"en_GB", "en"},       {"pt_BR", "en"}, {"C", "en"},  {"", "en"},
    };
    // Only the language before "_", "-" or "@" decides, in either case, so "de-AT" and "DE" both
    // give "de". "pt_BR" gives "en" because it has no table here; adding one would change that
    // row.
    for (auto [locale, expected] : cases) EXPECT_EQ(ui::texts::ForLocale(locale), expected) << locale;
}

// The base class loads the tables before the engine exists, and the engine is destroyed before the
// base sets the language back to English.
struct LiveTexts : Texts {
    engine::Engine e;
    LiveTexts() {
        e.assetsDir = kAssets.string();
        ui::Install(e);
    }
    ui::Text& Keyed(const std::string& name, const std::string& key, bool active = true) {
        engine::GameObject& o = e.CreateObject(name);
        // The object is switched off before the text is added, so a hidden text gets its key while
        // already inactive.
        o.SetActive(active);
        auto t = o.AddComponent<ui::Text>();
        t->SetKey(key);
        return *t;
    }
};

TEST_F(LiveTexts, ChangingTheLanguageChangesTheTextsOnScreenAndHiddenOnes) {
    ui::Text& shown = Keyed("Shown", "common.back");
    ui::Text& hidden = Keyed("Hidden", "common.next", false);
    engine::GameObject& o = e.CreateObject("Counted");
    auto counted = o.AddComponent<ui::Text>();
    counted->SetKey("reward.daily_coins", {{"coins", "200"}});
    // SetKey fills in the words at once; no frame has run yet.
    EXPECT_EQ(shown.text, "BACK");
    EXPECT_EQ(ui::Decimal(3.14, 1), "3.1");
    EXPECT_EQ(counted->text, "You Got 200 Free Coins!");

    ui::texts::SetLanguage("de");
    // The texts are read after one frame, with no key set again. The counted text keeps its part,
    // so 200 reappears in the German sentence, and the inactive object is changed as well.
    e.Frame(1 / 60.0f);
    EXPECT_EQ(shown.text, "ZURÜCK");
    EXPECT_EQ(counted->text, "Du hast 200 Gratis-Münzen bekommen!");
    EXPECT_EQ(hidden.text, "WEITER");
    EXPECT_EQ(ui::Decimal(3.14, 1), "3,1");  // German writes a decimal comma
    // A text the code sets as written stays as written.
    shown.SetPlain("42");
    // If SetPlain had left the key in place, this switch would bring "BACK" over the 42. The
    // hidden text going to "NEXT" shows that the change did reach the keyed texts.
    ui::texts::SetLanguage(ui::texts::kEnglish);
    e.Frame(1 / 60.0f);
    EXPECT_EQ(shown.text, "42");
    EXPECT_EQ(hidden.text, "NEXT");
}

}  // namespace
