/*
 * Feeds script texts to parseScript and script files to loadScript, and checks the steps that come
 * back or the exact message of the refusal. The accepted text is compared step by step, by line
 * number and arguments. Refusals are tables of text and message that run through one parameterized
 * test. A fixture registers Gauge first, because call and expect-field lines are checked against
 * the component registry while parsing. The file test needs no fixture: it writes real files to a
 * temp folder and expects their paths in the messages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/automation.h"
#include "engine/core/reflect.h"

namespace coachline {
namespace {

namespace fs = std::filesystem;

// What `call` and `expect-field` lines are checked against before the game runs.
class Gauge : public engine::Component {
public:
    int level = 0;
    bool lit = false;
    // The three methods cover the parameter kinds a call line is checked for: a number here, none
    // for reset, a bool for light.
    void add(int n) { level += n; }
    void reset() { level = 0; }
    void light(bool on) { lit = on; }
    static void reflect(engine::Reflector<Gauge>& r) {
        // Scripts use the names in quotes, not the C++ ones: Gauge.Add finds add. Gauge.Remove and
        // Gauge.speed are refused below because this chain does not list them.
        r.field("level", &Gauge::level).method("Add", &Gauge::add).method("Reset", &Gauge::reset).method("Light", &Gauge::light);
    }
};

struct ScriptParse : ::testing::Test {
    // Runs before each test, so the same name is added to the shared registry over and over; add
    // has to keep accepting that.
    void SetUp() override { engine::ComponentRegistry::instance().add<Gauge>("Gauge"); }
};

TEST_F(ScriptParse, SplitsWordsQuotesAndRestOfLineTexts) {
    std::string error;
    auto steps = parseScript("# a comment\n\nwait 1.5\nclick \"Canvas/Start Panel/OK\"\n"
                             "expect-text Canvas/Level Level 5 of 11\r\n"
                             "expect-log \"Admob Appopen Loaded \"\n"
                             "expect-text Canvas/Label \"\"\n"
                             "expect-text \"Canvas/Say \\\"hi\\\"\" a \"quoted\" word inside\n"
                             "call Gauge.Add -3\n"
                             "hold LEFT 2\n  press f11\nad watch\nquit\n",
                             "s.txt", error);
    // Stops the test here on a refusal, as steps is dereferenced below.
    ASSERT_TRUE(steps) << error;
    using Args = std::vector<std::string>;
    const std::vector<std::pair<int, Args>> want{
        {3, {"1.5"}},
        {4, {"Canvas/Start Panel/OK"}},
        {5, {"Canvas/Level", "Level 5 of 11"}}, // a Windows line ending is no part of the text
        {6, {"Admob Appopen Loaded "}},         // quotes keep trailing spaces
        {7, {"Canvas/Label", ""}},
        {8, {"Canvas/Say \"hi\"", "a \"quoted\" word inside"}}, // unquoted texts are taken as written
        {9, {"Gauge.Add", "-3"}},
        {10, {"LEFT", "2"}},
        {11, {"f11"}},
        {12, {"watch"}},
        {13, {}},
    };
    // The loop indexes steps by the positions of want, so the sizes have to agree first.
    ASSERT_EQ(steps->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ((*steps)[i].line, want[i].first) << i;
        EXPECT_EQ((*steps)[i].args, want[i].second) << "line " << want[i].first;
    }
}

struct BadLine {
    std::string text;
    std::string message;
};
// gtest finds this through the namespace of BadLine and uses it when it reports a row; without it
// the struct would be shown as raw bytes. PrintToString also escapes control bytes in the text.
void PrintTo(const BadLine& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

// Takes its SetUp from ScriptParse, so a row such as "call Gauge.Remove" gets past the type lookup
// and fails on the member.
class BadScripts : public ScriptParse, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadScripts, NameTheLineAndWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(parseScript(GetParam().text, "s.txt", error));
    // The whole message is compared, so a change of wording in the parser has to be made in the
    // tables too.
    EXPECT_EQ(error, GetParam().message);
}

// Ends each unknown-key message below. It belongs to the expected text, so a key added to the
// parser's list has to be added here.
const std::string kKeys = " (keys: a-z, 0-9, left, right, up, down, space, escape, return, tab, backspace, delete, home, "
                          "end, pageup, pagedown, f1-f12, keypad enter, pad a, pad b, pad x, pad y (a controller's buttons))";

INSTANTIATE_TEST_SUITE_P(
    Steps, BadScripts,
    ::testing::Values(BadLine{"wait 1\nfly away\n", "s.txt line 2: unknown step \"fly\" (see --help)"},
                      BadLine{"hold up\n", "s.txt line 1: hold needs KEY SECONDS (see --help)"},
                      BadLine{"expect-log\n", "s.txt line 1: expect-log needs TEXT (see --help)"},
                      BadLine{"click a b\n", "s.txt line 1: too many arguments for click"},
                      BadLine{"quit now\n", "s.txt line 1: too many arguments for quit"},
                      BadLine{"ad skip\n", "s.txt line 1: ad takes close or watch, not \"skip\""},
                      BadLine{"click \"\"\n", "s.txt line 1: click needs a PATH, not an empty text"}));

// A text that begins with a quote ends at the closing one, so in expect-text P "a" b the b is an
// argument too many. Quotes further inside a text that begins with a plain word are kept, as the
// accepted script above shows.
INSTANTIATE_TEST_SUITE_P(
    Quotes, BadScripts,
    ::testing::Values(BadLine{"click \"Canvas/OK\n", "s.txt line 1: a quote is not closed"},
                      BadLine{"click \"Canvas\"/OK\n", "s.txt line 1: a quoted argument must end at its closing quote"},
                      BadLine{"expect-text P \"a\" b\n", "s.txt line 1: too many arguments for expect-text"},
                      // an unquoted text would otherwise lose its trailing spaces unseen
                      BadLine{"expect-log Admob Appopen Loaded \n",
                              "s.txt line 1: the text ends in spaces or tabs: quote it to keep them, or remove them"},
                      BadLine{"expect-pref Coins 200\t\n",
                              "s.txt line 1: the text ends in spaces or tabs: quote it to keep them, or remove them"}));

// Seconds are plain decimals with a point: hex, exponents, nan, a minus sign and a decimal comma
// are all refused. This is narrower than the number of a call line, where Gauge.Add takes -3.
INSTANTIATE_TEST_SUITE_P(
    KeysAndNumbers, BadScripts,
    ::testing::Values(BadLine{"press frobnicate\n", "s.txt line 1: unknown key \"frobnicate\"" + kKeys},
                      BadLine{"hold nosuchkey 0.5\n", "s.txt line 1: unknown key \"nosuchkey\"" + kKeys},
                      BadLine{"release f13\n", "s.txt line 1: unknown key \"f13\"" + kKeys},
                      BadLine{"release \"\"\n", "s.txt line 1: unknown key \"\"" + kKeys},
                      BadLine{"wait soon\n", "s.txt line 1: wait needs a number of seconds, not \"soon\""},
                      BadLine{"wait 0x10\n", "s.txt line 1: wait needs a number of seconds, not \"0x10\""},
                      BadLine{"wait 1e3\n", "s.txt line 1: wait needs a number of seconds, not \"1e3\""},
                      BadLine{"wait nan\n", "s.txt line 1: wait needs a number of seconds, not \"nan\""},
                      BadLine{"wait -1\n", "s.txt line 1: wait needs a number of seconds, not \"-1\""},
                      BadLine{"hold up 1,5\n", "s.txt line 1: hold needs a number of seconds, not \"1,5\""}));

// The rows go from the outside in: the TYPE.METHOD shape, the type, the member, then the argument
// against the method's parameter. A missing argument for Add is reported as an empty one.
INSTANTIATE_TEST_SUITE_P(
    Members, BadScripts,
    ::testing::Values(BadLine{"call Broken\n", "s.txt line 1: call needs TYPE.METHOD, not \"Broken\""},
                      BadLine{"call GameObject.Nothing\n", "s.txt line 1: no component type GameObject"},
                      BadLine{"call Gauge.Remove\n", "s.txt line 1: Gauge has no bindable method Remove"},
                      BadLine{"call Gauge.Add soon\n", "s.txt line 1: Add needs a number, not \"soon\""},
                      BadLine{"call Gauge.Add\n", "s.txt line 1: Add needs a number, not \"\""},
                      BadLine{"call Gauge.Reset 3\n", "s.txt line 1: Reset takes no argument"},
                      BadLine{"call Gauge.Light yes\n", "s.txt line 1: Light needs true or false, not \"yes\""},
                      BadLine{"expect-field Gauge.speed 2\n", "s.txt line 1: Gauge has no field speed"}));

// 10 << 20 is the 10485760 of the message, far over the 4096 a line may have. The key of 300 bytes
// fits in a line, so it reaches the key lookup, and the message shows its first 200 bytes. Valid
// UTF-8 is shown as it is. When adding rows, note that a \x escape in C++ swallows each hex digit
// after it, so a letter from a to f cannot follow directly.
INSTANTIATE_TEST_SUITE_P(
    HostileText, BadScripts,
    ::testing::Values(
        // control bytes and broken UTF-8 are shown escaped, never sent to the terminal raw
        BadLine{"fly\x1b[2J\x01\xff\n", "s.txt line 1: unknown step \"fly\\x1b[2J\\x01\\xff\" (see --help)"},
        BadLine{"press \xc3\xa9t\xc3\xa9\n", "s.txt line 1: unknown key \"\xc3\xa9t\xc3\xa9\"" + kKeys},
        BadLine{"wait 1\n" + std::string(10 << 20, 'x') + "\n",
                "s.txt line 2: the line is 10485760 bytes long; a step fits in 4096"},
        BadLine{"press " + std::string(300, 'k') + "\n",
                "s.txt line 1: unknown key \"" + std::string(200, 'k') + "... (300 bytes in all)\"" + kKeys}));

// A folder named like a script, one that cannot be read or is far too big, is refused by name.
TEST(ScriptFile, OnlyAReadableScriptOfSensibleSizeIsRun) {
    // The process id keeps runs at the same time apart; a folder left by an earlier process with
    // this id is removed first.
    const fs::path folder = fs::temp_directory_path() / ("coachline-script-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "a folder.script");
    auto write = [&](const char* name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const fs::path good = write("good.script", "wait 1\nquit\n");
    // One byte more than the 1048576 in the message.
    const fs::path big = write("big.script", std::string((1 << 20) + 1, '#'));

    std::string error;
    auto steps = loadScript(good, error);
    ASSERT_TRUE(steps) << error;
    EXPECT_EQ(steps->size(), 2u);

    struct Case {
        fs::path file;
        std::string message;
    };
    const Case cases[] = {
        {folder / "a folder.script", "the script " + (folder / "a folder.script").string() + " is a folder, not a file"},
        {folder / "missing.script",
         "cannot read the script " + (folder / "missing.script").string() + ": No such file or directory"},
        {big, "the script " + big.string() + " is larger than 1048576 bytes; scripts are short text files"},
    };
    for (const Case& c : cases) {
        // A refusal that sets no message then shows as an empty text, not as the message of the
        // case before.
        error.clear();
        EXPECT_FALSE(loadScript(c.file, error)) << c.file;
        EXPECT_EQ(error, c.message);
    }
    // Root reads anything; the case only shows for other users.
    const fs::path locked = write("locked.script", "quit\n");
    ::chmod(locked.c_str(), 0);
    if (!std::ifstream(locked)) {
        EXPECT_FALSE(loadScript(locked, error));
        EXPECT_EQ(error, "cannot read the script " + locked.string() + ": Permission denied");
    }
    // Deleting a file needs write permission on its folder, not on the file, so the one with mode
    // 0 goes too.
    fs::remove_all(folder);
}

} // namespace
} // namespace coachline
