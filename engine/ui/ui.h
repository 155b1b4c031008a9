#pragma once

namespace engine {

// Registers the UI components under their scene names: RectTransform, Canvas, Image, Text,
// Button, UiGroup, KeyNavigation, EnableEvent.
void registerUiComponents();

} // namespace engine
