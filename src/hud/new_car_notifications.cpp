/*
 * Hands each entry of the reminder table to the engine's notification service, with the same
 * title, text and icon for all.
 */
#include "hud/new_car_notifications.h"

#include "platform/core/engine.h"
#include "platform/services/notifications.h"

namespace vantrel {

void ScheduleNewCarNotifications(Engine& engine) {
  Notifications& notifications = engine.service<Notifications>();
  for (const NewCarNotification& n : kNewCarNotifications)
    notifications.Schedule(n.id, kNewCarTitle, kNewCarText, n.delaySeconds, kNewCarIcon);
}

}  // namespace vantrel
