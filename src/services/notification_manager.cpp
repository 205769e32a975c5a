/*
 * Registers a notification channel and schedules one reminder when its scene starts, with
 * _checknotification keeping a second Start of the same component from scheduling another.
 */
#include "services/notification_manager.h"

#include "platform/wall_clock.h"
#include "services/local_notifications.h"

namespace pondara {

void NotificationManager::Start() {
    if (_checknotification) return;
    CreateNotifiChannel();
    SendNotification();
}

void NotificationManager::CreateNotifiChannel() {
    LocalNotifications::RegisterChannel({"channel_id", "Default Channel", Importance::High, "Generic notifications"});
}

void NotificationManager::SendNotification() {
    LocalNotification n;
    n.title = "Vorad & Eviravaz Ivedazov!";
    n.text = "Do you like feeling surrounded by amazing KOI fish?";
    n.fireTime = WallClock::Now().PlusSeconds(4 * 3600);
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    // The id must match the one CreateNotifiChannel registers, which is why Start calls that
    // first.
    LocalNotifications::SendNotification(n, "channel_id");
    _checknotification = true;
}

}  // namespace pondara
