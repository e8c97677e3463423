/*
 * Turns scene object names into objective keys and readable names, and picks the role and look of
 * a marker. A role comes from the open objectives first and the faction second; a style follows
 * from the role and the colour-blind setting. No role is remembered, so the same person can change
 * role from one call to the next as objectives are met.
 */
#include "platform/kit/Markers.h"

#include <cctype>

#include "platform/kit/MissionHooks.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/ui/TextTable.h"

namespace kit {

std::string ObjectiveName(const std::string& objectName) {
    std::string name;
    for (char c : objectName)
        if (!std::isspace(static_cast<unsigned char>(c))) name += c;
    return name;
}

// The lookup key is stripped but the fallback starts from the untouched name: "Boss 1" looks up
// "name.Boss1" and otherwise reads "Boss 1".
std::string PersonName(const std::string& name) { return ui::TrOr("name." + ObjectiveName(name), DisplayName(name)); }

std::string DisplayName(const std::string& raw) {
    // The casts are needed because the <cctype> functions are undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    auto alpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i] == '_' ? ' ' : raw[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A space is added only after a non-space, which drops leading spaces and folds runs
            // into one.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        if (!out.empty() && out.back() != ' ') {
            char p = out.back();
            // Looking one character ahead keeps a run of capitals together and splits before its
            // last one when a lower-case letter follows: "NPCGuard" becomes "NPC Guard", while
            // "NPC" stays whole.
            bool next_lower = i + 1 < raw.size() && lower(raw[i + 1]);
            if ((lower(p) && upper(c)) || (alpha(p) && digit(c)) || (digit(p) && alpha(c)) ||
                (upper(p) && upper(c) && next_lower))
                out += ' ';
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

MarkerRole RoleOf(const std::string& objectName, int faction) {
    const std::string name = ObjectiveName(objectName);
    // Objectives are checked before the faction, so a faction 1 person named by an open objective
    // is a target. Without a mission controller the faction alone decides.
    if (MissionHooks* hooks = MissionHooks::Find())
        for (const auto& o : hooks->OpenObjectives())
            if (o.target == name) return MarkerRole::Target;
    // Faction 1 never turns on the player (the registry's rule); the others do.
    return faction == 1 ? MarkerRole::Civilian : MarkerRole::Enemy;
}

MarkerStyle StyleFor(MarkerRole role, bool colourBlind) {
    // The colours stay as they were; the shapes carry the role when colour cannot.
    switch (role) {
        case MarkerRole::Target:
            return {colourBlind ? "diamond" : "dot", {0.95f, 0.2f, 0.15f, 1}};
        case MarkerRole::Enemy:
            return {colourBlind ? "triangle" : "dot", {1.0f, 0.6f, 0.1f, 1}};
        case MarkerRole::Civilian:
            return {colourBlind ? "square" : "dot", {0.3f, 0.85f, 0.45f, 1}};
        case MarkerRole::Place:
            return {"ring", {1.0f, 0.85f, 0.2f, 1}};
    }
    // Reached only by a value outside the enum, which gets a plain white dot.
    return {"dot", {1, 1, 1, 1}};
}

MarkerStyle StyleFor(MarkerRole role) { return StyleFor(role, AppliedSettings().colourBlindMarkers); }

const char* RoleName(MarkerRole role) {
    switch (role) {
        case MarkerRole::Target:
            return "target";
        case MarkerRole::Enemy:
            return "enemy";
        case MarkerRole::Civilian:
            return "civilian";
        case MarkerRole::Place:
            return "place";
    }
    return "?";
}

}  // namespace kit
