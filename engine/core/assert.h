#pragma once

#include <string_view>

// ENGINE_ASSERT(condition, message): an invariant the code after it relies on. When checks are on
// (every build but Release and MinSizeRel, so the tests always have them) a false condition writes
// "file:line: check failed: condition: message" to standard error and aborts: a loud
// stop where the program would otherwise read through a null pointer or carry on with bad state.
// The message is only built when the check fails.
#ifdef ENGINE_CHECKS
#define ENGINE_ASSERT(condition, message)                                                        \
    do {                                                                                         \
        if (!(condition)) ::engine::checkFailed(__FILE__, __LINE__, #condition, (message));      \
    } while (false)
#else
#define ENGINE_ASSERT(condition, message) \
    do {                                  \
        (void)sizeof(!(condition));       \
    } while (false)
#endif

namespace engine {

[[noreturn]] void checkFailed(const char* file, int line, const char* condition, std::string_view message);

} // namespace engine
