#pragma once
// The player's texts, looked up by key in the table of the chosen language: one file per
// language, <assets>/text/<code>.json, a flat object of "key": "text". English is built into the
// game as well (from assets/text/en.json), so a text is never blank: a key the chosen language
// lacks logs one error and shows the English text; a key no table has logs one error and shows
// the key itself.
//
// A text with parts that change ("You Got {coins} Free Coins!") names them in braces; Tr fills
// them in, so each language orders the sentence its own way and no sentence is built by joining
// pieces. A brace that opens no known part is left as written.
//
// Every table carries "language.name", the language's own name for itself ("Deutsch"), which the
// settings page shows. Log lines are never looked up: they stay the game's own words.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

struct TextArg {
    std::string_view name;
    std::string value;
};

// The text of `key` in the current language, with `args` filled in.
std::string Tr(std::string_view key);
std::string Tr(std::string_view key, std::initializer_list<TextArg> args);
std::string Tr(std::string_view key, const std::vector<std::pair<std::string, std::string>>& args);
// The same for a key whose English is the caller's own (a quest's statement, a person's name in
// the scene): `english` stands where the current language has no text.
std::string TrOr(std::string_view key, std::string_view english,
                 const std::vector<std::pair<std::string, std::string>>& args = {});
// `value` with `digits` decimals, with the current language's decimal mark ("3.2", "3,2").
std::string Decimal(double value, int digits);
// Whether some table (the current language's or English) has `key`.
bool HasText(std::string_view key);

namespace texts {

inline constexpr const char* kEnglish = "en";

// Reads every <dir>/<code>.json (a file that is not a flat object of strings is logged and
// skipped, the others stay). Reading the same folder again does nothing; "en.json" there replaces
// the built-in English.
void LoadFolder(const std::string& dir);
// Adds or replaces one language's table from JSON text (tests, tools). False, logged, when the
// text is not a flat object of strings.
bool LoadTable(const std::string& code, std::string_view json, const std::string& where);

// The languages that have a table, English first, then by code.
std::vector<std::string> Languages();
// A language's own name ("Deutsch"), or its code when its table has none.
std::string LanguageName(const std::string& code);

// The language texts are shown in ("en" until set).
const std::string& Current();
// Shows texts in `code` from now on. A code without a table is logged and English is used.
// Returns whether `code` was taken.
bool SetLanguage(const std::string& code);
// Counts up at every change of language, so holders of looked-up texts know to look again.
int Generation();

// The table for a system locale ("de_DE.UTF-8", "de-AT", "fr"), or English when none fits.
std::string ForLocale(std::string_view locale);

// The keys of a language's table (empty for a language without one), sorted.
std::vector<std::string> Keys(const std::string& code);

}  // namespace texts

}  // namespace ui
