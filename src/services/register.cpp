#include "services/register.h"

#include "platform/object.h"
#include "services/ads_manager.h"
#include "services/local_notifications.h"
#include "services/local_store.h"
#include "services/notification_manager.h"
#include "services/remote_config_control.h"
#include "services/setting_panel.h"

namespace pondara {

void RegisterServices() {
    ComponentRegistry::Register<RemoteConfigControl>("RemoteConfigControl");
    LocalStore::InstallLocalStore();
    ComponentRegistry::Register<AdsManager>("AdsManager");
    ComponentRegistry::Register<NotificationManager>("NotificationManager");
    ComponentRegistry::Register<SettingPanel>("SettingPanel");
    // A reminder whose time came while the game was closed shows at the first frame.
    LocalNotifications::InstallCheck();
}

void AddStartServices() {
    GameObject::Create("RemoteConfigControl")->AddComponent<RemoteConfigControl>();
    GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
}

}  // namespace pondara
