#include "Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/engine/Input.h"

namespace app {

std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, has = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            has = true;
        } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
            if (has) words.push_back(cur);
            cur.clear();
            has = false;
        } else {
            cur += c;
            has = true;
        }
    }
    if (inQuotes) return std::nullopt;
    if (has) words.push_back(cur);
    return words;
}

namespace {

bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
bool ParseInt(const std::string& s) {
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= INT32_MIN && v <= INT32_MAX;
}

// Checks the words after "at <t>"; empty string when fine, else the reason.
std::string CheckTimed(const std::vector<std::string>& w) {
    const std::string& verb = w[0];
    std::size_t n = w.size() - 1;
    if (verb == "key") {
        if (n != 2) return "key takes <KeyName> down|up|press";
        if (!engine::KeyFromName(w[1])) return "unknown key '" + w[1] + "'";
        if (w[2] != "down" && w[2] != "up" && w[2] != "press") return "key action must be down, up or press";
        return "";
    }
    if (verb == "invoke") return n >= 3 ? "" : "invoke takes <object> <Component> <operation> [args...]";
    if (verb == "click" || verb == "dump") return n == 1 ? "" : verb + " takes <object>";
    if (verb == "load") return n == 1 ? "" : "load takes <SceneName>";
    if (verb == "find") return n == 1 ? "" : "find takes <Component>";
    if (verb == "state" || verb == "quit") return n == 0 ? "" : verb + " takes no arguments";
    return "unknown command '" + verb + "'";
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& reason) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + reason;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' outside quotes starts a comment.
        std::string line;
        bool q = false;
        for (char c : raw) {
            if (c == '"') q = !q;
            if (c == '#' && !q) break;
            line += c;
        }
        auto words = SplitWords(line);
        if (!words) return fail("unclosed quote");
        if (words->empty()) continue;
        auto& w = *words;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (w[0] == "set") {
            if (w.size() != 4) return fail("set takes <Key> int|float|string <value>");
            double d;
            if (w[2] == "int") {
                if (!ParseInt(w[3])) return fail("'" + w[3] + "' is not a 32-bit integer");
            } else if (w[2] == "float") {
                if (!ParseDouble(w[3], d)) return fail("'" + w[3] + "' is not a number");
            } else if (w[2] != "string") {
                return fail("set type must be int, float or string");
            }
            cmd.verb = "set";
            cmd.args = {w[1], w[2], w[3]};
            script.sets.push_back(cmd);
            continue;
        }
        if (w[0] != "at") return fail("a line starts with 'set' or 'at <t>', not '" + w[0] + "'");
        if (w.size() < 3) return fail("at <t> needs a command");
        if (!ParseDouble(w[1], cmd.at) || cmd.at < 0) return fail("'" + w[1] + "' is not a time in seconds");
        std::vector<std::string> rest(w.begin() + 2, w.end());
        std::string why = CheckTimed(rest);
        if (!why.empty()) return fail(why);
        cmd.verb = rest[0];
        cmd.args.assign(rest.begin() + 1, rest.end());
        script.timed.push_back(cmd);
    }
    return script;
}

}  // namespace app
