#pragma once

namespace game {

// Registers the boot, loading and menu components under their scene names.
void registerMenuComponents();

} // namespace game
