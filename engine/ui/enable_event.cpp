/*
 * Forwards the component's enable callback to the listeners of onEnabled.
 */
#include "engine/ui/enable_event.h"

namespace engine {

void EnableEvent::onEnable() { onEnabled.invoke(); }

void EnableEvent::reflect(Reflector<EnableEvent>& r) { r.field("onEnabled", &EnableEvent::onEnabled); }

} // namespace engine
