/*
 * Checks that a script's text is parsed into commands, or refused with a message naming file and
 * line, and that parsed commands reach the objects they name. The tests go through a helper that
 * registers the recording component before parsing, because invoke lines are checked against the
 * registered components and their operations while the text is read. A parsed script keeps set
 * lines apart from timed lines. The running test then hands the timed commands one at a time to
 * the executor and compares the record the component kept.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "platform/engine/Engine.h"

using namespace app;
using namespace engine;

namespace {

// A console target whose operations record what reached them.
class Target : public Component {
    LS_COMPONENT(Target)
public:
    // Filled in call order and compared as a whole, so a missing, extra or reordered call shows
    // up.
    std::vector<std::string> calls;
    // std::to_string writes six decimals, which is why the expected text reads
    // 1.000000,-2.500000,3.000000.
    void Move(Vec3 v) {
        calls.push_back("Move " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z));
    }
    // Follow, Anchor and Link are given the same kind of word, a path, but take an object, a
    // transform and a component. They use the reference without checking it, so a path that finds
    // nothing must be stopped before the call.
    void Follow(Ref<GameObject> o) { calls.push_back("Follow " + o->name); }
    void Anchor(Ref<Transform> t) { calls.push_back("Anchor " + t->gameObject().name); }
    void Link(Ref<Target> t) { calls.push_back("Link " + t->gameObject().name); }
    void Rateus() { calls.push_back("Rateus()"); }
    // The brackets in the record tell the two overloads apart: "Rateus()" for no argument,
    // "Rateus(1)" for one.
    void Rateus(int index) { calls.push_back("Rateus(" + std::to_string(index) + ")"); }
    // An 8-bit parameter gives the narrow range -128 to 127 for the range checks. std::to_string
    // takes the value as an int, so the record shows a number and not a character.
    void Small(std::int8_t v) { calls.push_back("Small " + std::to_string(v)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Flag(bool b) { calls.push_back(b ? "Flag on" : "Flag off"); }
    static void Describe(Describer<Target>& d) {
        d.op("Move", &Target::Move);
        d.op("Follow", &Target::Follow);
        d.op("Anchor", &Target::Anchor);
        d.op("Link", &Target::Link);
        // The name alone is ambiguous between the two overloads, so the casts pick one for each
        // entry. Both are entered under one name, and the number of words on the script line
        // decides between them.
        d.op("Rateus", static_cast<void (Target::*)()>(&Target::Rateus));
        d.op("Rateus", static_cast<void (Target::*)(int)>(&Target::Rateus));
        d.op("Small", &Target::Small);
        d.op("Scale", &Target::Scale);
        d.op("Flag", &Target::Flag);
    }
};

// Registers Target on each call, so a test need not do it first and an invoke line can be checked.
// "s.txt" is no real file, just the name that error messages begin with.
std::optional<Script> Parse(const std::string& text, std::string& err) {
    RegisterComponents<Target>();
    return ParseScript(text, "s.txt", err);
}

TEST(Script, ParsesCommandsAndQuotedPaths) {
    std::string err;
    auto s = Parse(
        "set Quest int 3\n# comment\nat 1.5 invoke \"Boss 1\" Target Rateus 2 # trailing\nat 2 key Escape press\n",
        err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->sets.size(), 1u);
    ASSERT_EQ(s->timed.size(), 2u);
    EXPECT_EQ(s->timed[0].at, 1.5);
    // The verb is held apart from its arguments. The quotes are gone but the space inside them is
    // kept, and the trailing comment has left no word behind.
    EXPECT_EQ(s->timed[0].args, (std::vector<std::string>{"Boss 1", "Target", "Rateus", "2"}));
    EXPECT_EQ(s->timed[1].verb, "key");
}

TEST(Script, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"at 1 state\nat 2 fly away\n", "s.txt:2: unknown command 'fly'"},
        {"set Quest int three\n", "s.txt:1: 'three' is not a 32-bit integer"},
        {"set Quest int 2147483648\n", "s.txt:1: '2147483648' is not a 32-bit integer"},
        {"set Volume float 1e39\n", "s.txt:1: '1e39' is out of range"},
        {"set Volume float nan\n", "s.txt:1: 'nan' is not a finite number"},
        {"set Quest double 3\n", "s.txt:1: set type must be int, float or string"},
        {"at -1 quit\n", "s.txt:1: '-1' is not a time in seconds"},
        {"at inf quit\n", "s.txt:1: 'inf' is not a time in seconds"},
        {"at 2 state\n# a note\nat 1.5 quit\n",
         "s.txt:3: time 1.5 is earlier than the line before it (2 at line 1): write timed lines in time order"},
        {"at 1 key Hyper down\n", "s.txt:1: unknown key 'Hyper'"},
        {"at 1 key A sideways\n", "s.txt:1: key action must be down, up or press"},
        {"at 1 state now\n", "s.txt:1: state takes no arguments"},
        {"at 1 invoke GameManager LevelManager\n", "s.txt:1: invoke takes <object> <Component> <operation> [args...]"},
        {"at 1 invoke A Nobody Run\n", "s.txt:1: unknown component 'Nobody'"},
        {"at 1 invoke A Target Fly\n", "s.txt:1: Target has no operation 'Fly'"},
        {"at 1 invoke A Target Rateus 1 2\n", "s.txt:1: Target.Rateus takes 0 or 1 argument(s), not 2"},
        {"at 1 invoke A Target Rateus 2147483648\n",
         "s.txt:1: argument 1 of Target.Rateus: '2147483648' is out of range [-2147483648, 2147483647]"},
        {"at 1 invoke A Target Rateus 99999999999999999999999\n",
         "s.txt:1: argument 1 of Target.Rateus: '99999999999999999999999' is out of range [-2147483648, 2147483647]"},
        {"at 1 invoke A Target Rateus 1.5\n", "s.txt:1: argument 1 of Target.Rateus: '1.5' is not an integer"},
        {"at 1 invoke A Target Small 128\n", "s.txt:1: argument 1 of Target.Small: '128' is out of range [-128, 127]"},
        {"at 1 invoke A Target Scale 1e39\n", "s.txt:1: argument 1 of Target.Scale: '1e39' is out of range"},
        {"at 1 invoke A Target Scale inf\n", "s.txt:1: argument 1 of Target.Scale: 'inf' is not a finite number"},
        {"at 1 invoke A Target Scale -nan\n", "s.txt:1: argument 1 of Target.Scale: '-nan' is not a finite number"},
        {"at 1 invoke A Target Move 1,2\n",
         "s.txt:1: argument 1 of Target.Move: '1,2' is not 3 comma-separated numbers"},
        {"at 1 invoke A Target Move 1,nan,3\n", "s.txt:1: argument 1 of Target.Move: 'nan' is not a finite number"},
        {"at 1 invoke A Target Flag maybe\n", "s.txt:1: argument 1 of Target.Flag: 'maybe' is not a boolean"},
        {"at 1 click \"Open\n", "s.txt:1: unclosed quote"},
        {"quit\n", "s.txt:1: a line starts with 'set' or 'at <t>', not 'quit'"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(Parse(c.text, err)) << c.text;
        // The whole message is compared, so rewording an error in the parser means changing it
        // here too.
        EXPECT_EQ(err, c.error);
    }
}

// Vectors, object paths (as objects, transforms and components) and overloads by count reach
// their operations through the same table the parser checked against.
TEST(Script, ArgumentsReachTheirOperations) {
    Engine e;
    std::string err;
    // Parsed before any object is created: component, operation and argument types are checked
    // now, while object paths are looked up when the line runs.
    auto s = Parse(
        "at 0 invoke Hero Target Move 1,-2.5,3\n"
        "at 0 invoke Hero Target Follow \"Enemy 1\"\n"
        "at 0 invoke Hero Target Anchor \"Enemy 1/Head\"\n"
        "at 0 invoke Hero Target Link Hero\n"
        "at 0 invoke Hero Target Rateus\n"
        "at 0 invoke Hero Target Rateus 1\n"
        "at 0 invoke Hero Target Small -128\n"
        "at 0 invoke Hero Target Flag true\n"
        "at 0 invoke Hero Target Follow Nowhere\n"
        "at 0 quit\n",
        err);
    ASSERT_TRUE(s) << err;
    GameObject& hero = e.CreateObject("Hero");
    auto target = hero.AddComponent<Target>();
    GameObject& enemy = e.CreateObject("Enemy 1");
    // Makes Head a child of the enemy, so that the path "Enemy 1/Head" leads to it.
    e.CreateObject("Head").transform().SetParent(&enemy.transform());
    std::vector<Key> release;
    bool quit = false;
    ScriptRun run{e, release, quit};
    LogCapture log;
    // The commands run one after another with no frames between them; their times are not looked
    // at here.
    for (auto& c : s->timed) RunScriptCommand(run, c);
    // Nine invoke lines ran but eight calls are recorded: the Follow with Nowhere was stopped
    // before it reached the component.
    EXPECT_EQ(target->calls,
              (std::vector<std::string>{"Move 1.000000,-2.500000,3.000000", "Follow Enemy 1", "Anchor Head",
                                        "Link Hero", "Rateus()", "Rateus(1)", "Small -128", "Flag on"}));
    EXPECT_TRUE(quit);
    // An object that does not exist when the line runs is that line's error; the run goes on.
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "no object at 'Nowhere'"));
}

// No word can abort the process: odd bytes, huge numbers and stray quotes are errors or words.
TEST(Script, OddInputNeverThrows) {
    const char* inputs[] = {"at 1e308 quit\n",
                            "at 0x10 quit\n",
                            "set K int -\n",
                            "at 1 invoke A Target Move ,,,\n",
                            "at 1 invoke A Target Move 1,2,3,\n",
                            "\"\"\"\n",
                            "at 1 invoke \"\" \"\" \"\"\n",
                            std::string(1, '\0').c_str(),
                            "at 1 invoke A Target Scale 1e-400\n"};
    for (const char* in : inputs) {
        std::string err;
        // Whether the text parses is left open, since some odd input is valid. The one demand is
        // that no exception leaves the parser.
        EXPECT_NO_THROW(Parse(in, err)) << in;
    }
}

}  // namespace
