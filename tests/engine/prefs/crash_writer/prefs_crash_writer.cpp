// Writes preferences as fast as it can and acknowledges each write on stdout once the call has
// returned; the crash test kills it at random moments and checks every acknowledged write survived.
//
// usage: prefs_crash_writer <store file> <round>
#include "engine/core/console.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/crash_writer/crash_protocol.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <store file> <round>\n", argv[0]);
        return 2;
    }
    // Acknowledgements own stdout.
    engine::Console::setEcho(false);
    auto store = engine::PrefStore::open(argv[1]);
    if (!store->persistent()) return 3;
    const int round = std::atoi(argv[2]);
    for (int index = 0;; ++index) {
        auto w = engine::test::crashWrite(round, index);
        if (w.isInt) store->setInt(w.key, w.intValue);
        else store->setString(w.key, w.textValue);
        // Once the reading end is gone nobody is counting: stop.
        if (std::printf("ack %d\n", index) < 0 || std::fflush(stdout) != 0) return 4;
    }
}
