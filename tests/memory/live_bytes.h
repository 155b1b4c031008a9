#pragma once

// Every byte this program has taken with new and not yet given back, as the allocator sized it:
// what the game (and the C++ inside the GL driver) holds, without the free pools of the allocator
// that resident memory also counts. The replacement lives in its own file so that the compiler
// never inlines it into callers.
long long liveBytes();
