#pragma once

#include <string>

namespace engine::test {

// One write of the crash writer. The sequence is a pure function of the round and the index, so
// the test can tell what any acknowledged write stored and which write was in flight at the kill.
struct CrashWrite {
    std::string key;
    bool isInt;
    int intValue;
    std::string textValue;
};

inline CrashWrite crashWrite(int round, int index) {
    // Every fourth write overwrites one shared key, switching kinds, so replacement is exercised too.
    // The texts are appended piece by piece: g++ 12 at -O3 takes "literal" + std::string for an
    // overlapping copy (a false -Wrestrict).
    if (index % 4 == 3) {
        if (index % 8 == 3) return {"shared", true, round * 100000 + index, ""};
        std::string text = "s";
        text.append(std::to_string(round)).append("'").append(std::to_string(index));
        return {"shared", false, 0, text};
    }
    std::string key = "r";
    key.append(std::to_string(round)).append(".k").append(std::to_string(index));
    if (index % 2 == 0) return {key, true, -(round * 100000 + index), ""};
    std::string text = "v\"";
    text.append(std::to_string(index)).append("'; DROP TABLE prefs; --");
    return {key, false, 0, text};
}

} // namespace engine::test
