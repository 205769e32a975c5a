#pragma once
// Schedules the reminder to come back to the koi, four hours ahead, each time its scene starts.
// Earlier reminders stay scheduled.
#include <memory>

#include "platform/object.h"

namespace pondara {

class Sprite;

class NotificationManager : public Component {
public:
    std::shared_ptr<Sprite> icon;  // not used: the notification names its icons
    bool _checknotification = false;

    void Start() override;
    void CreateNotifiChannel();
    void SendNotification();
};

}  // namespace pondara
