/*
 * Checks that a preference store survives a disk that fills up: the write that fails is reported
 * once on the console, reads as missing and costs no other value. A forked child does the work
 * under a lowered file size limit and returns an Outcome, which reaches the parent as the exit
 * status. The checks run in order, so the status names the first one that failed.
 */
#include "engine/prefs/pref_store.h"

#include "engine/core/console.h"
#include "tests/engine/prefs/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// What the child found wrong; 0 when all held.
enum Outcome {
    Held = 0,
    NeverFailed,
    NotOneLine,
    LineDoesNotNameKeyAndFile,
    FailedWriteReadsAsStored,
    EarlierValueLost,
    NoRecoveryAfterSpaceReturns,
    ReopenLostData,
};

const char* describe(int outcome) {
    switch (outcome) {
    case Held: return "held";
    case NeverFailed: return "no write failed under the file size limit";
    case NotOneLine: return "a failed write did not give exactly one console line";
    case LineDoesNotNameKeyAndFile: return "the console line does not name the key and the file";
    case FailedWriteReadsAsStored: return "the failed write reads back as stored";
    case EarlierValueLost: return "a value written before the failure was lost";
    case NoRecoveryAfterSpaceReturns: return "writes kept failing once space was back";
    case ReopenLostData: return "reopening lost acknowledged data";
    default: return "the child died";
    }
}

// Runs in a child: the file size limit stands in for a full disk and must not touch the test runner.
int fillTheDisk(const fs::path& file) {
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write itself fails with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    Console::setEcho(false);
    ConsoleCapture capture;
    auto store = PrefStore::open(file);
    store->setString("kept", "written before the disk filled");

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    std::error_code ec;
    // Up to 200 values of 8000 bytes, 1.6 MB in all, run into a limit set about 64 KiB above what
    // is already on disk.
    tight.rlim_cur = fs::file_size(file) + fs::file_size(file.string() + "-wal", ec) + 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);

    const std::string big(8000, 'x');
    int failed = -1;
    for (int i = 0; i < 200 && failed < 0; ++i) {
        store->setString("big" + std::to_string(i), big);
        // The first console line marks the failed write, so each key below that index was stored
        // without complaint.
        if (!capture.lines().empty()) failed = i;
    }
    if (failed < 0) return NeverFailed;
    const std::string failedKey = "big" + std::to_string(failed);
    if (capture.lines().size() != 1) return NotOneLine;
    const std::string& line = capture.lines()[0];
    if (line.find("could not save \"" + failedKey + "\" in " + file.string()) == std::string::npos)
        return LineDoesNotNameKeyAndFile;
    if (store->hasKey(failedKey)) return FailedWriteReadsAsStored;
    if (store->getString("kept") != "written before the disk filled") return EarlierValueLost;

    // Only the soft limit was lowered, so the process may raise it again without privileges.
    setrlimit(RLIMIT_FSIZE, &saved);
    store->setInt("after", 1);
    if (capture.lines().size() != 1 || store->getInt("after") != 1) return NoRecoveryAfterSpaceReturns;

    // Closed first: the assignment alone would open the file a second time before letting go of
    // the old store.
    store.reset();
    store = PrefStore::open(file);
    if (store->getString("kept") != "written before the disk filled" || store->getInt("after") != 1 ||
        store->hasKey(failedKey) || capture.lines().size() != 1)
        return ReopenLostData;
    for (int i = 0; i < failed; ++i)
        if (store->getString("big" + std::to_string(i)) != big) return ReopenLostData;
    return Held;
}

TEST(PrefStoreWriteFailureTest, AWriteThatFailsIsReportedAndTheStoreCarriesOn) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "prefs.db";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // _exit ends the child without running the exit handlers and static destructors it inherited
    // from the test runner.
    if (pid == 0) _exit(fillTheDisk(file));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died with status " << status;
    EXPECT_EQ(WEXITSTATUS(status), Held) << describe(WEXITSTATUS(status));
}

} // namespace
} // namespace engine
