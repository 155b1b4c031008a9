#pragma once

// operator new calls in this program so far (the replacement lives in its own file so the compiler
// never inlines it into callers).
long allocationCount();
