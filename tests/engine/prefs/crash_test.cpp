#include "engine/prefs/pref_store.h"

#include "engine/core/console.h"
#include "tests/engine/prefs/crash_writer/crash_protocol.h"
#include "tests/engine/prefs/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::crashWrite;
using test::CrashWrite;

struct Writer {
    pid_t pid;
    FILE* acks;
};

Writer startWriter(const fs::path& store, int round) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, nullptr};
    const std::string file = store.string();
    const std::string roundText = std::to_string(round);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(PREFS_CRASH_WRITER, PREFS_CRASH_WRITER, file.c_str(), roundText.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

// Reads one "ack <index>" line; nothing at the end of the stream.
std::optional<int> readAck(FILE* acks) {
    int index = 0;
    if (std::fscanf(acks, "ack %d\n", &index) != 1) return std::nullopt;
    return index;
}

void expectStored(const PrefStore& store, const CrashWrite& w) {
    if (w.isInt) {
        EXPECT_EQ(store.getInt(w.key, 1), w.intValue) << w.key;
        EXPECT_EQ(store.getString(w.key, "int"), "int") << w.key;
    } else {
        EXPECT_EQ(store.getString(w.key), w.textValue) << w.key;
        EXPECT_EQ(store.getInt(w.key, 1), 1) << w.key;
    }
}

bool holds(const PrefStore& store, const CrashWrite& w) {
    return w.isInt ? store.getInt(w.key, w.intValue + 1) == w.intValue
                   : store.getString(w.key, w.textValue + "?") == w.textValue;
}

// A writer is killed at random moments, over and over; every write it acknowledged must be in
// the store afterwards, and the store must open cleanly each time.
TEST(PrefStoreCrashTest, AcknowledgedWritesSurviveSigkill) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "prefs.db";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> ackCount(0, 300);
    std::uniform_int_distribution<int> extraMicros(0, 400);

    std::vector<int> acknowledgedIn; // per round: writes 0 .. n-1 returned before the kill
    std::optional<CrashWrite> shared; // the last write to the key all rounds overwrite, once it is known to have landed
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int target = ackCount(random);
        Writer writer = startWriter(file, round);
        ASSERT_GT(writer.pid, 0);
        ASSERT_NE(writer.acks, nullptr);

        int acknowledged = 0;
        bool inOrder = true;
        auto take = [&] {
            auto index = readAck(writer.acks);
            if (!index) return false;
            inOrder = inOrder && *index == acknowledged;
            ++acknowledged;
            return true;
        };
        while (acknowledged < target && take()) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(random)));
        kill(writer.pid, SIGKILL);
        // Acknowledgements already in the pipe count too: those calls had returned.
        while (take()) {
        }
        std::fclose(writer.acks);
        ASSERT_TRUE(inOrder);
        int status = 0;
        ASSERT_EQ(waitpid(writer.pid, &status, 0), writer.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own with status " << status;
        acknowledgedIn.push_back(acknowledged);

        ConsoleCapture capture;
        auto store = PrefStore::open(file);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];

        for (int r = 0; r <= round; ++r) {
            for (int i = 0; i < acknowledgedIn[r]; ++i) {
                CrashWrite w = crashWrite(r, i);
                if (w.key != "shared") {
                    expectStored(*store, w);
                }
            }
        }
        // The one write in flight at the kill may or may not have landed; nothing after it can.
        for (int i = 0; i < acknowledged; ++i)
            if (CrashWrite w = crashWrite(round, i); w.key == "shared") shared = w;
        CrashWrite inFlight = crashWrite(round, acknowledged);
        if (inFlight.key == "shared") {
            if (holds(*store, inFlight)) shared = inFlight;
        } else {
            EXPECT_TRUE(!store->hasKey(inFlight.key) || holds(*store, inFlight)) << inFlight.key;
        }
        if (shared) {
            expectStored(*store, *shared);
        }
        CrashWrite beyond = crashWrite(round, acknowledged + 1);
        if (beyond.key != "shared") {
            EXPECT_FALSE(store->hasKey(beyond.key)) << beyond.key;
        }
    }
    EXPECT_TRUE(std::none_of(fs::directory_iterator(folder.path()), fs::directory_iterator(),
                             [](const fs::directory_entry& e) {
                                 return e.path().filename().string().find("corrupt") != std::string::npos;
                             }))
        << "a store was moved aside";
}

} // namespace
} // namespace engine
