/*
 * Turns the text of a console script into checked commands and carries out the timed ones against
 * a running engine. ParseScript cuts each line into words, puts 'set' lines in one list and 'at'
 * lines in another, and tests timed lines against the verb table, so malformed lines fail before
 * anything runs. RunScriptCommand later looks the verb up in the same table and calls its run
 * function. The run functions lean on the checks made at parse time, so a command built by hand
 * must meet the same rules. Objects are looked up only at run time, and a missing one is logged
 * without stopping the run.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "PageState.h"
#include "platform/engine/CharConv.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/services/Clock.h"

namespace app {

// Quotes toggle a mode and are dropped, so they may open in the middle of a word: `a "b c"d ""`
// gives `a`, `b cd` and an empty word.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, has = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            has = true;
        } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
            // `has` rather than a non-empty `cur` decides whether a word ended: a run of spaces
            // adds nothing, while "" still counts as an argument. Treating '\r' as a space lets
            // files with Windows line ends parse.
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

using namespace engine;

// The flush hands each line on at once, even when stdout is a pipe that would otherwise be
// buffered.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string LinePrefix(const ScriptCommand& c) { return "script line " + std::to_string(c.line) + ": "; }

// Logs the failed lookup itself, so callers just return on null.
GameObject* ObjectAt(ScriptRun& r, const ScriptCommand& c, const std::string& path) {
    GameObject* o = r.engine.FindPath(path);
    if (!o) LogError(LinePrefix(c) + "no object at '" + path + "'");
    return o;
}

// Disabled components are listed too, with "enabled" false; an object with no components gives an
// empty array.
json DumpObject(GameObject& o) {
    json comps = json::array();
    for (auto& c : o.components())
        comps.push_back({{"type", c->typeName()}, {"enabled", c->isEnabled()}, {"fields", SaveFields(*c)}});
    // Where it stands in the world, so a script's author can aim at it, and which way it is turned.
    const engine::Vec3 at = o.transform().position(), fwd = o.transform().forward(), up = o.transform().up();
    return {{"active", o.activeSelf()},       {"activeInHierarchy", o.activeInHierarchy()},
            {"position", {at.x, at.y, at.z}}, {"forward", {fwd.x, fwd.y, fwd.z}},
            {"up", {up.x, up.y, up.z}},       {"components", comps}};
}

// Types a script's component name can mean: the class itself or any class naming it as a base.
std::vector<const TypeInfo*> TypesNamed(const std::string& name) {
    // A base name can match several types, and an empty result means that no registered type
    // answers to the name.
    std::vector<const TypeInfo*> out;
    auto& reg = TypeRegistry::Get();
    for (const std::string& n : reg.Names())
        if (const TypeInfo* t = reg.Find(n); t && t->Is(name)) out.push_back(t);
    return out;
}

// invoke <object> <Component> <operation> [args...]: the operation must exist with that many
// parameters and every word must convert to its parameter.
std::string CheckInvoke(const std::vector<std::string>& a) {
    // Indexing is in bounds because ParseScript tests the verb's minimum of three arguments before
    // it calls this. The object path in a[0] is left for RunInvoke.
    const std::string& comp = a[1];
    const std::string& opName = a[2];
    std::vector<std::string> words(a.begin() + 3, a.end());
    auto types = TypesNamed(comp);
    if (types.empty()) return "unknown component '" + comp + "'";
    // Arities gathers the parameter count of every operation with this name, and firstReason the
    // first conversion failure among those whose count fits. Together they pick the most precise
    // message if no overload accepts the words.
    std::vector<std::size_t> arities;
    std::string firstReason;
    for (const TypeInfo* t : types)
        for (const OpInfo& op : t->ops) {
            if (op.name != opName) continue;
            arities.push_back(op.arity);
            if (op.arity != words.size()) continue;
            std::string why;
            for (std::size_t i = 0; i < words.size() && why.empty(); ++i) {
                std::string r = i < op.params.size() ? CheckArgWord(op.params[i], words[i]) : "";
                if (!r.empty()) why = "argument " + std::to_string(i + 1) + " of " + comp + "." + opName + ": " + r;
            }
            // One overload that accepts all the words is enough, whatever an earlier one reported.
            if (why.empty()) return "";
            if (firstReason.empty()) firstReason = why;
        }
    if (arities.empty()) return comp + " has no operation '" + opName + "'";
    if (!firstReason.empty()) return firstReason;
    std::string counts;
    // Counts 0, 1 and 2 are joined as "0, 1 or 2".
    for (std::size_t i = 0; i < arities.size(); ++i)
        counts += (i == 0 ? "" : i + 1 == arities.size() ? " or " : ", ") + std::to_string(arities[i]);
    return comp + "." + opName + " takes " + counts + " argument(s), not " + std::to_string(words.size());
}

std::string CheckKey(const std::vector<std::string>& a) {
    if (!KeyFromName(a[0])) return "unknown key '" + a[0] + "'";
    if (a[1] != "down" && a[1] != "up" && a[1] != "press") return "key action must be down, up or press";
    return "";
}

// Dereferencing the key relies on CheckKey having refused unknown names. A press injects only the
// down here and queues the key in releaseNextFrame, whose owner must inject the up.
void RunKey(ScriptRun& r, const ScriptCommand& c) {
    Key k = *KeyFromName(c.args[0]);
    const std::string& action = c.args[1];
    if (action == "down" || action == "press") r.engine.input.InjectKey(k, true);
    if (action == "up") r.engine.input.InjectKey(k, false);
    if (action == "press") r.releaseNextFrame.push_back(k);
}

void RunInvoke(ScriptRun& r, const ScriptCommand& c) {
    const auto& a = c.args;
    GameObject* o = ObjectAt(r, c, a[0]);
    if (!o) return;
    Component* comp = o->GetComponentByType(a[1]);
    if (!comp) {
        LogError(LinePrefix(c) + "'" + a[0] + "' has no " + a[1]);
        return;
    }
    // Each std::any holds a std::string, not a value already converted to the parameter's type.
    std::vector<std::any> args(a.begin() + 3, a.end());
    r.engine.Guard(*comp, a[2].c_str(), [&] { InvokeOperation(*comp, a[2], args); });
}

// clock +<seconds>: moves the local clock the rewards read (a day's wait in one line).
std::string CheckClock(const std::vector<std::string>& a) {
    // The sign is required and parsing starts after it, so a second sign is refused here; "+-5"
    // might otherwise pass as a number.
    const std::string& w = a[0];
    if (w.size() < 2 || (w[0] != '+' && w[0] != '-') || w[1] == '+' || w[1] == '-')
        return "clock takes +<seconds> or -<seconds>";
    double v = 0;
    auto [end, ec] = engine::FromChars(w.data() + 1, w.data() + w.size(), v);
    // The whole word must be used up: "+86400" passes, while "+5s" stops at the 's' and fails.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
        return "'" + w + "' is not a number of seconds";
    return "";
}

// Clicks only the first component whose type has a Click operation without parameters; later ones
// on the same object are not reached.
void RunClick(ScriptRun& r, const ScriptCommand& c) {
    GameObject* o = ObjectAt(r, c, c.args[0]);
    if (!o) return;
    for (auto& comp : o->components())
        if (comp->type().Op("Click", 0)) {
            r.engine.Guard(*comp, "Click", [&] { InvokeOperation(*comp, "Click", {}); });
            return;
        }
    LogError(LinePrefix(c) + "'" + c.args[0] + "' has nothing to click");
}

}  // namespace

const std::vector<ScriptVerb>& ScriptVerbs() {
    // Built on the first call and kept until the program ends, so pointers from FindScriptVerb
    // stay valid. A nullptr check becomes an empty function, which ParseScript tests for before
    // calling.
    static const std::vector<ScriptVerb> verbs = {
        {"key", "<KeyName> down|up|press", 2, 2, CheckKey, RunKey},
        {"invoke", "<object> <Component> <operation> [args...]", 3, kAnyCount, CheckInvoke, RunInvoke},
        {"click", "<object>", 1, 1, nullptr, RunClick},
        {"load", "<SceneName>", 1, 1, nullptr,
         [](ScriptRun& r, const ScriptCommand& c) { r.engine.scenes.LoadScene(c.args[0]); }},
        {"dump", "<object>", 1, 1, nullptr,
         [](ScriptRun& r, const ScriptCommand& c) {
             // An indent of -1 keeps the JSON on one line, and the replace handler swaps invalid
             // UTF-8 for a substitute character where the default would throw.
             if (GameObject* o = ObjectAt(r, c, c.args[0]))
                 PrintLine("[dump] " + o->Path() + " " +
                           DumpObject(*o).dump(-1, ' ', false, json::error_handler_t::replace));
         }},
        {"state", "no arguments", 0, 0, nullptr,
         [](ScriptRun& r, const ScriptCommand&) {
             PrintLine("[state] " + r.engine.prefs.ToJson().dump(-1, ' ', false, json::error_handler_t::replace));
         }},
        {"find", "<Component>", 1, 1, nullptr,
         [](ScriptRun& r, const ScriptCommand& c) {
             for (GameObject* o : r.engine.FindByComponentType(c.args[0]))
                 PrintLine("[find] " + c.args[0] + " " + o->Path());
         }},
        {"page", "no arguments", 0, 0, nullptr,
         [](ScriptRun& r, const ScriptCommand&) { PrintLine("[page-state] " + PageStateJson(r.engine)); }},
        {"quit", "no arguments", 0, 0, nullptr, [](ScriptRun& r, const ScriptCommand&) { r.quit = true; }},
        {"clock", "+<seconds> or -<seconds>", 1, 1, CheckClock,
         [](ScriptRun&, const ScriptCommand& c) {
             // Here stod reads the sign that CheckClock skipped, so "-60" gives -60.
             if (!services::Clock::Advance(std::stod(c.args[0])))
                 LogError(LinePrefix(c) + "clock " + c.args[0] +
                          " refused: it would move the clock outside the years 1900 to 9999");
         }},
    };
    return verbs;
}

const ScriptVerb* FindScriptVerb(const std::string& name) {
    for (const ScriptVerb& v : ScriptVerbs())
        if (v.name == name) return &v;
    return nullptr;
}

// A verb that is not in the table does nothing, without a log line. That includes "set", so
// commands from Script::sets can't be applied through here.
void RunScriptCommand(ScriptRun& run, const ScriptCommand& cmd) {
    if (const ScriptVerb* v = FindScriptVerb(cmd.verb)) v->run(run, cmd);
}

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of the
    // failure.
    auto fail = [&](const std::string& reason) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + reason;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' outside quotes starts a comment.
        std::string line;
        bool q = false;
        // Uses the same quote rule as SplitWords: `click "A#1" # go` keeps `click "A#1" `. After
        // an unclosed quote the '#' stays in the line, and SplitWords then reports the quote.
        for (char c : raw) {
            if (c == '"') q = !q;
            if (c == '#' && !q) break;
            line += c;
        }
        auto words = SplitWords(line);
        if (!words) return fail("unclosed quote");
        // Blank and comment-only lines are skipped but have been counted, so reported numbers
        // match the file.
        if (words->empty()) continue;
        auto& w = *words;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (w[0] == "set") {
            if (w.size() != 4) return fail("set takes <Key> int|float|string <value>");
            try {
                if (w[2] == "int") {
                    // The inner catch gives integers a message of their own, while a bad float
                    // reaches the outer catch and keeps its original text. Parsed values are
                    // dropped: the command stores the words, and a string value is not checked.
                    try {
                        ParseIntArg(w[3], INT32_MIN, INT32_MAX);
                    } catch (const ScriptError&) {
                        return fail("'" + w[3] + "' is not a 32-bit integer");
                    }
                } else if (w[2] == "float") {
                    ParseFloatArg(w[3], std::numeric_limits<float>::max());
                } else if (w[2] != "string") {
                    return fail("set type must be int, float or string");
                }
            } catch (const ScriptError& e) {
                return fail(e.what());
            }
            cmd.verb = "set";
            cmd.args = {w[1], w[2], w[3]};
            // Set lines may stand anywhere in the file, even below timed ones, and keep their
            // order in a list of their own.
            script.sets.push_back(cmd);
            continue;
        }
        if (w[0] != "at") return fail("a line starts with 'set' or 'at <t>', not '" + w[0] + "'");
        if (w.size() < 3) return fail("at <t> needs a command");
        {
            const std::string& t = w[1];
            auto r = engine::FromChars(t.data(), t.data() + t.size(), cmd.at);
            // The end test refuses "1.5s", and the finite test is needed for NaN, which would pass
            // `< 0`.
            if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(cmd.at) || cmd.at < 0)
                return fail("'" + t + "' is not a time in seconds");
            // Lines run in file order: one written earlier than the line above would hold back
            // every line after it without a word.
            if (!script.timed.empty() && cmd.at < script.timed.back().at) {
                // Equal times are allowed and keep file order. %g prints six significant digits at
                // most, so 32 bytes are enough; 12.50 shows as 12.5.
                char before[32];
                std::snprintf(before, sizeof before, "%g", static_cast<double>(script.timed.back().at));
                return fail("time " + t + " is earlier than the line before it (" + before + " at line " +
                            std::to_string(script.timed.back().line) + "): write timed lines in time order");
            }
        }
        const ScriptVerb* verb = FindScriptVerb(w[2]);
        if (!verb) return fail("unknown command '" + w[2] + "'");
        std::vector<std::string> args(w.begin() + 3, w.end());
        // This must come before verb->check, since the checks index their words without testing
        // the count. kAnyCount is the largest size_t, so the upper test can't fail for it.
        if (args.size() < verb->minArgs || args.size() > verb->maxArgs)
            return fail(verb->name + " takes " + verb->usage);
        if (verb->check) {
            std::string why = verb->check(args);
            if (!why.empty()) return fail(why);
        }
        cmd.verb = verb->name;
        cmd.args = std::move(args);
        script.timed.push_back(cmd);
    }
    // Text without commands gives an empty Script, not nullopt, and `error` is left untouched on
    // success.
    return script;
}

}  // namespace app
