#include <gtest/gtest.h>

#include "app/Script.h"

using namespace app;

namespace {

TEST(Script, ParsesCommandsAndQuotedPaths) {
    std::string err;
    auto s = ParseScript("set Quest int 3\n# comment\nat 1.5 invoke \"Boss 1\" AI Hit 2 # trailing\nat 2 key Escape press\n",
                         "s.txt", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->sets.size(), 1u);
    ASSERT_EQ(s->timed.size(), 2u);
    EXPECT_EQ(s->timed[0].at, 1.5);
    EXPECT_EQ(s->timed[0].args, (std::vector<std::string>{"Boss 1", "AI", "Hit", "2"}));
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
        {"set Quest double 3\n", "s.txt:1: set type must be int, float or string"},
        {"at -1 quit\n", "s.txt:1: '-1' is not a time in seconds"},
        {"at 1 key Hyper down\n", "s.txt:1: unknown key 'Hyper'"},
        {"at 1 key A sideways\n", "s.txt:1: key action must be down, up or press"},
        {"at 1 invoke GameManager LevelManager\n", "s.txt:1: invoke takes <object> <Component> <operation> [args...]"},
        {"at 1 click \"Open\n", "s.txt:1: unclosed quote"},
        {"quit\n", "s.txt:1: a line starts with 'set' or 'at <t>', not 'quit'"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(ParseScript(c.text, "s.txt", err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
}

}  // namespace
