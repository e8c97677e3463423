/*
 * Holds one table of keys and texts per language and turns keys into finished strings. The
 * functions share the one State behind S(), which parses the built-in English on first use. A
 * lookup tries the current language, then English, then the caller's own words, and ends at the
 * key itself; Fill then puts the arguments into the braces. Loading a table or changing the
 * language raises the generation, which tells holders of looked-up strings to ask again.
 */
#include "TextTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/Log.h"

namespace ui {

namespace detail {
extern const std::string_view kBuiltInEnglish;  // made from assets/text/en.json at build time
}

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    std::map<std::string, Table, std::less<>> tables;
    std::string current = texts::kEnglish;
    int generation = 0;
    std::set<std::string, std::less<>> loadedFolders;
    std::set<std::pair<std::string, std::string>> reported;  // (language, key) already logged
    bool englishBuiltIn = false;
};

bool Parse(std::string_view json, const std::string& where, Table& out) {
    // The false turns exceptions off: malformed JSON comes back as a discarded value, which the
    // next check catches.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::LogError("Texts: " + where + " is not a JSON object of texts; it is not used");
        return false;
    }
    // Filled aside and moved out only once every value has proved to be a string, so a bad file
    // leaves `out` as it was.
    Table t;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            engine::LogError("Texts: " + where + ": \"" + key + "\" is not a string; it is not used");
            return false;
        }
        t[key] = value.get<std::string>();
    }
    out = std::move(t);
    return true;
}

State& S() {
    static State s;
    if (!s.englishBuiltIn) {
        // Set before parsing, so a table that fails to parse is logged once and not tried again at
        // every call.
        s.englishBuiltIn = true;
        Table en;
        if (Parse(detail::kBuiltInEnglish, "the built-in English table", en)) s.tables[texts::kEnglish] = std::move(en);
    }
    return s;
}

// Reports a key once per language, so a text drawn every frame does not flood the log.
void ReportMissing(State& s, const std::string& language, std::string_view key, const char* shown) {
    if (!s.reported.emplace(language, std::string(key)).second) return;
    engine::LogError("Texts: \"" + std::string(key) + "\" is missing from the " + language + " table; showing " +
                     shown);
}

// Gives nullptr for an unknown language as well as for an absent key. The pointer reaches into the
// table, so it lasts only until LoadTable replaces that language.
const std::string* Find(const State& s, const std::string& language, std::string_view key) {
    auto t = s.tables.find(language);
    if (t == s.tables.end()) return nullptr;
    auto it = t->second.find(key);
    return it == t->second.end() ? nullptr : &it->second;
}

// `english` is the text the caller holds for a key no English table needs (a scene's own words).
std::string Raw(std::string_view key, std::string_view english = {}) {
    State& s = S();
    if (const std::string* v = Find(s, s.current, key)) return *v;
    bool other = s.current != texts::kEnglish;
    if (const std::string* v = Find(s, texts::kEnglish, key)) {
        if (other) ReportMissing(s, s.current, key, "the English text");
        return *v;
    }
    // While English is current, a key the tables lack is no error if the caller brings its own
    // words. In another language it is still reported, because the player then reads English.
    if (!english.empty()) {
        if (other) ReportMissing(s, s.current, key, "the English text");
        return std::string(english);
    }
    ReportMissing(s, texts::kEnglish, key, "the key");
    return std::string(key);
}

// Goes through the pattern once, left to right. A filled-in value is not scanned again, so braces
// inside an argument stay as they are. With coins = 50 and no x, "Got {coins} of {x}" becomes "Got
// 50 of {x}".
template <class Lookup>
std::string Fill(const std::string& pattern, Lookup&& value) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            if (close != std::string::npos) {
                std::string_view name(pattern.data() + i + 1, close - i - 1);
                if (const std::string* v = value(name)) {
                    out += *v;
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown name or an unclosed brace ends up here, and only the one character is copied.
        // A known part further on is therefore still found: "{a {coins}" becomes "{a 50".
        out += pattern[i++];
    }
    return out;
}

}  // namespace

std::string Tr(std::string_view key) { return Raw(key); }

std::string Tr(std::string_view key, std::initializer_list<TextArg> args) {
    return Fill(Raw(key), [&](std::string_view name) -> const std::string* {
        for (const TextArg& a : args)
            if (a.name == name) return &a.value;
        return nullptr;
    });
}

std::string Tr(std::string_view key, const std::vector<std::pair<std::string, std::string>>& args) {
    return Fill(Raw(key), [&](std::string_view name) -> const std::string* {
        for (const auto& [n, v] : args)
            if (n == name) return &v;
        return nullptr;
    });
}

std::string TrOr(std::string_view key, std::string_view english,
                 const std::vector<std::pair<std::string, std::string>>& args) {
    return Fill(Raw(key, english), [&](std::string_view name) -> const std::string* {
        for (const auto& [n, v] : args)
            if (n == name) return &v;
        return nullptr;
    });
}

std::string Decimal(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(digits, 0, 9), value);
    std::string out = buf;
    State& s = S();
    // Asked through Find and not Tr, so a language without a mark keeps the point and nothing is
    // logged. With the mark ",", 3.14159 at 2 digits goes from "3.14" to "3,14".
    const std::string* mark = Find(s, s.current, "format.decimal_mark");
    if (mark && *mark != ".")
        if (auto dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, *mark);
    return out;
}

bool HasText(std::string_view key) {
    State& s = S();
    return Find(s, s.current, key) || Find(s, texts::kEnglish, key);
}

namespace texts {

bool LoadTable(const std::string& code, std::string_view json, const std::string& where) {
    Table t;
    if (!Parse(json, where, t)) return false;
    State& s = S();
    s.tables[code] = std::move(t);
    // The new table may have filled the gaps, so keys that are still missing are reported once
    // more.
    s.reported.clear();
    ++s.generation;
    return true;
}

void LoadFolder(const std::string& dir) {
    State& s = S();
    // The folder is noted before it is looked at, so a missing one is logged once and later calls
    // return here.
    if (dir.empty() || !s.loadedFolders.insert(dir).second) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        engine::LogError("Texts: no folder " + dir + "; only the built-in English texts are shown");
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes tables load, and errors appear in the
    // log, in the same order each time.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // Fails when the file could not be opened. An empty file gets past this and is turned down
        // by Parse.
        if (!in) {
            engine::LogError("Texts: " + path.string() + " cannot be read; it is not used");
            continue;
        }
        // The file's name is the language code: "de.json" fills the table "de".
        LoadTable(path.stem().string(), ss.str(), path.string());
    }
}

std::vector<std::string> Languages() {
    std::vector<std::string> out;
    // The map is already sorted by code. English is kept out here and put in front below, even
    // when it has no table.
    for (const auto& [code, table] : S().tables)
        if (code != kEnglish) out.push_back(code);
    out.insert(out.begin(), kEnglish);
    return out;
}

std::string LanguageName(const std::string& code) {
    if (const std::string* v = Find(S(), code, "language.name")) return *v;
    return code;
}

const std::string& Current() { return S().current; }

bool SetLanguage(const std::string& code) {
    State& s = S();
    std::string next = code;
    bool known = s.tables.count(code) > 0;
    if (!known) {
        engine::LogError("Texts: no table for the language \"" + code + "\"; showing English");
        next = kEnglish;
    }
    // Choosing the language already shown leaves the generation alone, so no text is looked up
    // again for nothing. An unknown code may still switch to English here, though the call returns
    // false.
    if (next != s.current) {
        s.current = next;
        ++s.generation;
    }
    return known;
}

int Generation() { return S().generation; }

std::string ForLocale(std::string_view locale) {
    // "de_DE.UTF-8", "de-AT", "de@euro": the language is what comes before the first separator.
    std::size_t end = locale.find_first_of("_-.@");
    // A bare "fr" has no separator; `end` is then npos and substr takes the whole string.
    std::string lang(locale.substr(0, end));
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!lang.empty() && S().tables.count(lang)) return lang;
    return kEnglish;
}

std::vector<std::string> Keys(const std::string& code) {
    std::vector<std::string> out;
    auto t = S().tables.find(code);
    if (t == S().tables.end()) return out;
    for (const auto& [key, value] : t->second) out.push_back(key);
    return out;
}

}  // namespace texts

}  // namespace ui
