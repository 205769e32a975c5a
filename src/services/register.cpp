#include "services/register.h"

#include <cctype>
#include <cmath>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/script_commands.h"
#include "platform/time.h"
#include "services/ads_manager.h"
#include "services/local_notifications.h"
#include "services/local_social.h"
#include "services/local_store.h"
#include "services/notification_manager.h"
#include "services/remote_config_control.h"
#include "services/setting_panel.h"
#include "services/social_control.h"

namespace pondara {

void RegisterServices() {
    ComponentRegistry::Register<RemoteConfigControl>("RemoteConfigControl");
    LocalStore::InstallLocalStore();
    ComponentRegistry::Register<AdsManager>("AdsManager");
    ComponentRegistry::Register<NotificationManager>("NotificationManager");
    ComponentRegistry::Register<SettingPanel>("SettingPanel");
    ComponentRegistry::Register<SocialControl>("SocialControl");
    ShareService::Install(&TheLocalSocial());
    // "type WORDS": keys pressed one a frame (a name in the login dialog); "_" stands for a space.
    ScriptCommands::Register("type", [](ScriptCommandContext& ctx) -> CommandStatus {
        if (ctx.args.empty()) {
            ctx.error = "type needs the text to type";
            return CommandStatus::Failed;
        }
        std::string text;
        for (const std::string& word : ctx.args) text += (text.empty() ? "" : "_") + word;
        // Two frames a key: down, then up.
        auto step = static_cast<size_t>(std::llround((Time::timeAsDouble() - ctx.startedAt) * 60.0));
        if (step >= text.size() * 2) return CommandStatus::Done;
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[step / 2])));
        int key = c == '_' ? ' ' : c;
        if (step % 2 == 0)
            Input::KeyDown(key);
        else
            Input::KeyUp(key);
        return CommandStatus::Running;
    });
    // A reminder whose time came while the game was closed shows at the first frame.
    LocalNotifications::InstallCheck();
}

void AddStartServices() {
    GameObject::Create("RemoteConfigControl")->AddComponent<RemoteConfigControl>();
    GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
}

}  // namespace pondara
