/*
 * Checks that an EnableEvent calls its listeners on each change from hidden to shown, and that
 * adding the component to an already hidden object calls nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/enable_event.h"

namespace engine {
namespace {

TEST(EnableEventTest, CallsItsListenersEachTimeItsObjectIsShown) {
    Runtime rt;
    GameObject& panel = rt.createScene("ui").createObject("panel");
    panel.setActive(false);
    int shown = 0;
    panel.addComponent<EnableEvent>().onEnabled.addListener([&] { ++shown; });
    EXPECT_EQ(shown, 0);
    panel.setActive(true);
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace engine
