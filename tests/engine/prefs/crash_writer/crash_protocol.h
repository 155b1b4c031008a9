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
    if (index % 4 == 3) {
        if (index % 8 == 3) return {"shared", true, round * 100000 + index, ""};
        return {"shared", false, 0, "s" + std::to_string(round) + "'" + std::to_string(index)};
    }
    std::string key = "r" + std::to_string(round) + ".k" + std::to_string(index);
    if (index % 2 == 0) return {key, true, -(round * 100000 + index), ""};
    return {key, false, 0, "v\"" + std::to_string(index) + "'; DROP TABLE prefs; --"};
}

} // namespace engine::test
