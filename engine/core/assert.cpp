#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void checkFailed(const char* file, int line, const char* condition, std::string_view message) {
    // standard error only: the console may be the very thing that is in a bad state
    std::fprintf(stderr, "%s:%d: check failed: %s: %.*s\n", file, line, condition, static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
