#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/platform/analytics.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

std::vector<std::string> linesOf(const fs::path& file) {
    std::istringstream in(readBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The two files of the data folder that every run appends to, each written through its own layer.
struct Writer {
    const char* name;
    const char* file;
    // Opens the file in `folder` with the given size limit and writes the numbered entries.
    std::function<void(const fs::path& folder, std::uintmax_t limit, int from, int to)> write;
};

const Writer writers[] = {
    {"log", "coachline.log",
     [](const fs::path& folder, std::uintmax_t limit, int from, int to) {
         Console::setEcho(false);
         Console::openLogFile(folder / "coachline.log", limit);
         for (int i = from; i < to; ++i) Console::log("entry " + std::to_string(i) + std::string(40, '.'));
         Console::closeLogFile();
         Console::setEcho(true);
     }},
    {"analytics", "analytics.jsonl",
     [](const fs::path& folder, std::uintmax_t limit, int from, int to) {
         Analytics sdk;
         sdk.setDataFolder(folder, limit);
         for (int i = from; i < to; ++i) sdk.logEvent("entry " + std::to_string(i) + std::string(40, '.'));
     }},
};

// Entries written across runs end up, newest last, in the file and the one before it; what the
// two hold stays near twice the limit however long the game is played.
TEST(DataFileRotation, TheLogAndAnalyticsStartOverAtTheirLimitKeepingTheLastRuns) {
    constexpr std::uintmax_t limit = 2000;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        TempFolder folder;
        const fs::path file = folder.path() / w.file;
        const fs::path previous = file.string() + ".1";
        for (int run = 0; run < 10; ++run) w.write(folder.path(), limit, run * 30, run * 30 + 30);

        ASSERT_TRUE(fs::exists(previous));
        EXPECT_LT(fs::file_size(file), limit + 100);
        EXPECT_LT(fs::file_size(previous), limit + 100);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);

        // the two files together are one unbroken run of the newest entries
        std::vector<std::string> kept = linesOf(previous);
        for (auto& line : linesOf(file)) kept.push_back(line);
        ASSERT_GE(kept.size(), 30u);
        EXPECT_NE(kept.back().find("entry 299."), std::string::npos) << kept.back();
        int first = std::stoi(kept.front().substr(kept.front().find("entry ") + 6));
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_NE(kept[i].find("entry " + std::to_string(first + static_cast<int>(i)) + "."), std::string::npos)
                << kept[i];
    }
}

TEST(DataFileRotation, AFileGrownPastTheLimitBeforeStartsOverAtTheNextRun) {
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        TempFolder folder;
        const fs::path file = folder.path() / w.file;
        const std::string old(5000, 'x');
        writeBytes(file, old);
        w.write(folder.path(), 4096, 0, 1);
        EXPECT_EQ(readBytes(file.string() + ".1"), old);
        ASSERT_EQ(linesOf(file).size(), 1u);
        EXPECT_NE(linesOf(file)[0].find("entry 0."), std::string::npos);
    }
}

} // namespace
} // namespace engine
