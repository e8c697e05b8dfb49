/*
 * Passes itself to one event when enabled and to another when disabled.
 */
#include "vehicle/ui/ui_manager.h"

#include "vehicle/core/events.h"

namespace slipline {

void QVX_UIManager::OnEnable() { QVX_Events::Event_OnQVXUISpawned(*this); }

void QVX_UIManager::OnDisable() { QVX_Events::Event_OnQVXUIDestroyed(*this); }

}  // namespace slipline
