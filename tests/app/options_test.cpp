/*
 * Pins down what parseOptions accepts and the exact words it uses to refuse. Good command lines
 * must give an options value with the right fields, while bad ones must give none and fill the
 * error string. The refusals sit in one table run through a parameterised test, so a new bad input
 * needs only a new row.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace coachline {
namespace {

TEST(Options, ReadsEveryOption) {
    std::string error;
    // Options with a value and plain switches are mixed in one call, which also shows that each
    // value is consumed by its own option and not read as the next one.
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
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadOption. A failing row is then shown by its arguments.
void PrintTo(const BadOption& c, std::ostream* os) { *os << ::testing::PrintToString(c.args); }

class BadOptions : public ::testing::TestWithParam<BadOption> {};

// The message is compared whole, so any change to its wording has to be made in the table too.
TEST_P(BadOptions, NameWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(parseOptions(GetParam().args, error));
    EXPECT_EQ(error, GetParam().message);
}

// A missing value gives the bare "needs" message, while a wrong one is quoted after "not". A
// following option counts as missing, as in --script --headless, but -3 after --seed is taken as a
// value and refused. In the last row the escape byte must come back as the visible characters
// \x1b, so it never reaches the terminal raw.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(BadOption{{"--fly"}, "unknown option \"--fly\" (see --help)"},
                      BadOption{{"--seed", "-3"}, "--seed needs a whole number, not \"-3\""},
                      BadOption{{"--seed", "7x"}, "--seed needs a whole number, not \"7x\""},
                      BadOption{{"--data-dir"}, "--data-dir needs a folder"},
                      BadOption{{"--script", "--headless"}, "--script needs a script file"},
                      BadOption{{"--seconds", "soon"}, "--seconds needs a number of seconds, not \"soon\""},
                      // an empty folder name would quietly mean the default folder
                      BadOption{{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
                      BadOption{{"--assets", ""}, "--assets needs a folder, not an empty name"},
                      BadOption{{"--script", ""}, "--script needs a script file, not an empty name"},
                      // only plain decimals: no other notation reads as some other number
                      BadOption{{"--seconds", "0x10"}, "--seconds needs a number of seconds, not \"0x10\""},
                      BadOption{{"--seconds", "1e3"}, "--seconds needs a number of seconds, not \"1e3\""},
                      BadOption{{"--seconds", "inf"}, "--seconds needs a number of seconds, not \"inf\""},
                      BadOption{{"--seconds", "-2"}, "--seconds needs a number of seconds, not \"-2\""},
                      BadOption{{"--seconds", " 2"}, "--seconds needs a number of seconds, not \" 2\""},
                      BadOption{{"--seconds", "2."}, "--seconds needs a number of seconds, not \"2.\""},
                      BadOption{{"--render-scale", "0.5"}, "--render-scale needs auto or a number from 0.6 to 1, not \"0.5\""},
                      BadOption{{"--render-scale", "1.2"}, "--render-scale needs auto or a number from 0.6 to 1, not \"1.2\""},
                      BadOption{{"--render-scale", "half"}, "--render-scale needs auto or a number from 0.6 to 1, not \"half\""},
                      BadOption{{"--render-scale"}, "--render-scale needs auto or a number from 0.6 to 1"},
                      BadOption{{"--fly\x1b[2J"}, "unknown option \"--fly\\x1b[2J\" (see --help)"}));

TEST(Options, SecondsTakePlainDecimals) {
    // The fractions 2.5 and 0.25 are exact in binary, so comparing with EXPECT_EQ is sound here.
    for (auto [text, seconds] : {std::pair{"16", 16.0}, {"0", 0.0}, {"2.5", 2.5}, {"0.25", 0.25}}) {
        std::string error;
        auto o = parseOptions({"--seconds", text}, error);
        ASSERT_TRUE(o) << text << ": " << error;
        EXPECT_EQ(o->seconds, seconds) << text;
    }
}

// An empty optional stands for automatic. Both ends of the range, 0.6 and 1, are accepted, and
// when the option is repeated the last one wins: 0.7 followed by auto ends as automatic.
TEST(Options, RenderScaleIsAutomaticUnlessANumberIsGiven) {
    struct Case {
        std::vector<std::string> args;
        std::optional<float> scale;
    } cases[] = {{{}, std::nullopt}, {{"--render-scale", "auto"}, std::nullopt}, {{"--render-scale", "0.8"}, 0.8f},
                 {{"--render-scale", "0.6"}, 0.6f}, {{"--render-scale", "1"}, 1.0f}, {{"--render-scale", "0.7", "--render-scale", "auto"}, std::nullopt}};
    for (const Case& c : cases) {
        std::string error;
        auto o = parseOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->renderScale, c.scale) << c.args.size();
    }
}

} // namespace
} // namespace coachline
