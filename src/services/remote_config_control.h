#pragma once
// Sets up the mobile services when its scene starts: the remote configuration's defaults (and,
// when an address is configured, one fetch), the push messaging handlers and the start event.
// While it lives, the back key quits the game.
#include "platform/object.h"
#include "services/mobile_services.h"

namespace pondara {

class RemoteConfigControl : public Component {
public:
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isInitialized = false;
    // Fetch once when the services are ready, if "remote_config_url" names an address.
    bool fetchAtStart = true;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitializeServices();
    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender, const PushMessage& message);

    void FetchDataAsync();
    void FetchComplete(TaskStatus fetchTask);
    void DisplayData();

    // The key-value store key the fetched "show_ads_gameover" is copied to.
    static constexpr const char* kCounterResetKey = "CounterReset";

private:
    bool hasToken_ = false;
    int tokenSubscription_ = 0, messageSubscription_ = 0;
};

}  // namespace pondara
