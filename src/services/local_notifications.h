#pragma once
// Local notifications as a phone's notification package offers them: channels and notifications
// scheduled for a local time. On this platform a scheduled notification is kept in the data
// folder ("notifications.json") and, once its time has come, shown as an in-game notice: at the
// first check of the next run, or while the game runs (checked once a second).
#include <string>
#include <vector>

#include "platform/wall_clock.h"

namespace pondara {

enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    Importance importance = Importance::Default;
    std::string description;
};

struct LocalNotification {
    std::string title;
    std::string text;
    LocalDateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
    std::string channel;  // filled in by SendNotification
};

namespace LocalNotifications {
void RegisterChannel(const NotificationChannel& channel);
// Schedules the notification on a registered channel; false (one log line) for another one.
bool SendNotification(const LocalNotification& notification, const std::string& channelId);
// What is scheduled and not yet shown, oldest first.
std::vector<LocalNotification> Scheduled();
// Shows the notifications whose time has come and forgets them; how many there were.
int ShowDue();
// Starts the once-a-second check (start-up does this).
void InstallCheck();
// Forgets what was read from the data folder, so the next use reads it again (tests).
void Forget();
}  // namespace LocalNotifications

}  // namespace pondara
