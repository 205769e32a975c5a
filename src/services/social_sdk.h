#pragma once
// The social-network client as the game uses it: initialization, login with read permissions,
// graph requests for the profile, and link sharing. This build's client (LocalSocial) logs in to
// a local profile kept in the data folder: the first name is typed once in a small dialog and the
// profile picture is drawn from it. Results arrive later, on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/service_links.h"

namespace pondara {

class Sprite;

struct AccessToken {
    std::string userId;
    std::vector<std::string> permissions;
};

struct LoginResult {
    bool cancelled = false;
    std::string error;
};

struct GraphResult {
    std::string error;  // empty on success
    std::map<std::string, std::string> resultDictionary;
    std::shared_ptr<Sprite> texture;  // for picture requests
};

class SocialSdk : public ShareService {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Init(InitCallback onInit, HideCallback onHideUnity) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> done) = 0;
    virtual void LogOut() = 0;
    virtual AccessToken CurrentAccessToken() const = 0;
    // GET requests by path ("/me?fields=first_name", "/me/picture?type=square&height=68&width=68").
    virtual void Graph(const std::string& path, std::function<void(const GraphResult&)> done) = 0;

    static SocialSdk& Get();
};

}  // namespace pondara
