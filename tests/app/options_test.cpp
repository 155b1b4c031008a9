#include <gtest/gtest.h>

#include "app/automation.h"
#include "app/options.h"

namespace coachline {
namespace {

TEST(Options, ReadsEveryOption) {
    std::string error;
    auto o = parseOptions({"--headless", "--assets", "mod", "--data-dir", "d", "--seed", "42", "--start", "1,5,1",
                           "--script", "s.txt", "--seconds", "2.5", "--offline", "--check-scenes", "--dump-prefs"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->assets, "mod");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->start, "1,5,1");
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_TRUE(o->offline && o->checkScenes && o->dumpPrefs);
}

struct BadOption {
    std::vector<std::string> args;
    std::string message;
};

class BadOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptions, NameWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(parseOptions(GetParam().args, error));
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(BadOption{{"--fly"}, "unknown option \"--fly\" (see --help)"},
                      BadOption{{"--seed", "-3"}, "--seed needs a whole number, not \"-3\""},
                      BadOption{{"--seed", "7x"}, "--seed needs a whole number, not \"7x\""},
                      BadOption{{"--data-dir"}, "--data-dir needs a folder"},
                      BadOption{{"--script", "--headless"}, "--script needs a script file"},
                      BadOption{{"--seconds", "soon"}, "--seconds needs a number of seconds, not \"soon\""}));

TEST(Script, ParsesStepsQuotesAndRestOfLineTexts) {
    std::string error;
    auto steps = parseScript("# a comment\n\nwait 1.5\nclick \"Canvas/Start Panel/OK\"\n"
                             "expect-text Canvas/Level Level 5 of 11\ncall GamePlay.OkBtnPressed\n"
                             "expect-pref Coins 200\nhold up 2\nad watch\nquit\n",
                             "s.txt", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 8u);
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_EQ((*steps)[1].args, std::vector<std::string>{"Canvas/Start Panel/OK"});
    EXPECT_EQ((*steps)[2].args, (std::vector<std::string>{"Canvas/Level", "Level 5 of 11"}));
    EXPECT_EQ((*steps)[3].args, std::vector<std::string>{"GamePlay.OkBtnPressed"});
    EXPECT_EQ((*steps)[5].args, (std::vector<std::string>{"up", "2"}));
}

struct BadLine {
    std::string text;
    std::string message;
};

class BadScripts : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScripts, NameTheLineAndWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(parseScript(GetParam().text, "s.txt", error));
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScripts,
    ::testing::Values(BadLine{"wait 1\nfly away\n", "s.txt line 2: unknown step \"fly\" (see --help)"},
                      BadLine{"wait soon\n", "s.txt line 1: wait needs a number of seconds, not \"soon\""},
                      BadLine{"hold up\n", "s.txt line 1: hold needs more arguments (see --help)"},
                      BadLine{"click a b\n", "s.txt line 1: too many arguments for click"},
                      BadLine{"ad skip\n", "s.txt line 1: ad takes close or watch, not \"skip\""},
                      BadLine{"call Broken\n", "s.txt line 1: call needs TYPE.METHOD, not \"Broken\""},
                      BadLine{"click \"Canvas/OK\n", "s.txt line 1: a quote is not closed"},
                      BadLine{"quit now\n", "s.txt line 1: too many arguments for quit"}));

} // namespace
} // namespace coachline
