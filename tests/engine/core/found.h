#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::test {

// What a fixture helper looked up, or the end of the test with a failure naming what is missing
// (GoogleTest reports the exception and goes on with the next test), where a helper returning a
// reference would otherwise read through null and take the whole test program down.
template <class T>
T& found(T* object, std::string_view what) {
    if (!object) throw std::runtime_error("missing: " + std::string(what));
    return *object;
}

} // namespace engine::test
