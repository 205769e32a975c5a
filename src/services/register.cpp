#include "services/register.h"

#include "platform/object.h"
#include "services/ads_manager.h"
#include "services/remote_config_control.h"
#include "services/local_store.h"

namespace pondara {

void RegisterServices() {
    ComponentRegistry::Register<RemoteConfigControl>("RemoteConfigControl");
    LocalStore::InstallLocalStore();
}

void AddRemoteConfigControl() {
    GameObject::Create("RemoteConfigControl")->AddComponent<RemoteConfigControl>();
}

}  // namespace pondara
