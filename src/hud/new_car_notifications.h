// The three "New Car!" notifications that call the player back 1, 7 and 14
// days after an installation's first launch.
//
// The legacy menu schedules them once, on the first launch of an
// installation, when it sends its first launch statistics; nothing cancels
// them. Scheduling again replaces them (same ids, new due times).
#pragma once

namespace vantrel {

class Engine;

struct NewCarNotification {
  int id;
  double delaySeconds;
};

inline constexpr const char* kNewCarTitle = "New Car!";
inline constexpr const char* kNewCarText = "A new fantastic car is available!";
// The large icon: the game's icon as the desktop installs it.
inline constexpr const char* kNewCarIcon = "vantrel";
inline constexpr NewCarNotification kNewCarNotifications[] = {
    {456, 86400.0}, {457, 604800.0}, {458, 1209600.0}};

// Schedules all three through the engine's notification service.
void ScheduleNewCarNotifications(Engine& engine);

}  // namespace vantrel
