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
// when it holds spaces.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;
    double at = 0;           // unscaled seconds; set commands have none
    std::string verb;        // set, key, invoke, click, load, dump, state, find, quit
    std::vector<std::string> args;
};

struct Script {
    std::vector<ScriptCommand> sets;
    std::vector<ScriptCommand> timed;  // in file order; run when their time comes
};

// Splits a line into words; double quotes group words with spaces. Nullopt on an unclosed quote.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

// Parses a whole script. On the first malformed line returns nullopt with
// "<file>:<line>: <reason>" in `error`.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error);

}  // namespace app
