#pragma once
// Console scripts for the runner: one command a line, '#' starts a comment.
//   set <Key> int|float|string <value>            before the first scene loads
//   at <t> key <KeyName> down|up|press            press = down this frame, up the next
//   at <t> invoke <object> <Component> <operation> [args...]
//   at <t> click <object>
//   at <t> load <SceneName>
//   at <t> dump <object>
//   at <t> state
//   at <t> find <Component>
//   at <t> quit
// <t> is seconds of unscaled time since start; <object> a path of names from a root, double-quoted
// when it holds spaces. Invoke arguments are checked against the operation's parameters when the
// script is read: numbers in range for their type and finite, vectors as `x,y,z`, object paths for
// objects, transforms and components (resolved when the line runs), overloads chosen by count.
//
// Adding a verb: one entry in ScriptVerbs() (Script.cpp) with its argument counts, an optional
// check of its words and what it does when its time comes. Nothing else needs to know about it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

namespace engine {
class Engine;
}

namespace app {

struct ScriptCommand {
    int line = 0;
    double at = 0;     // unscaled seconds; set commands have none
    std::string verb;  // set, or one of ScriptVerbs()
    std::vector<std::string> args;
};

struct Script {
    std::vector<ScriptCommand> sets;
    std::vector<ScriptCommand> timed;  // in file order; run when their time comes
};

// What a timed command may touch while it runs.
struct ScriptRun {
    engine::Engine& engine;
    std::vector<engine::Key>& releaseNextFrame;  // keys pressed this frame, released on the next
    bool& quit;
};

struct ScriptVerb {
    std::string name;
    std::string usage;  // the words after the verb, for "<verb> takes <usage>"
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;  // kAnyCount for no upper bound
    // Checks the words when the script is read: empty when fine, else the reason. May be empty.
    std::function<std::string(const std::vector<std::string>& args)> check;
    // Runs the command when its time comes. Failures are logged; the run goes on.
    std::function<void(ScriptRun& run, const ScriptCommand& cmd)> run;
};
inline constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

// The one table of timed verbs: the parser checks lines against it, the runner runs from it.
const std::vector<ScriptVerb>& ScriptVerbs();
const ScriptVerb* FindScriptVerb(const std::string& name);

// Splits a line into words; double quotes group words with spaces. Nullopt on an unclosed quote.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

// Parses a whole script. On the first malformed line returns nullopt with
// "<file>:<line>: <reason>" in `error`. Component types named by invoke lines must be registered.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error);

// Runs one timed command from the table.
void RunScriptCommand(ScriptRun& run, const ScriptCommand& cmd);

}  // namespace app
