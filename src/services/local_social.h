#pragma once
// The social client of this build: a local profile in the data folder ("social_profile.json").
// Logging in the first time opens a small dialog where the player types a first name; the
// profile picture is a square drawn from that name. No e-mail address is asked for or kept.
// Sharing writes a score card (the screen as it was when the share was asked) into the data
// folder's "shares/" once the player confirms it.
#include "platform/object.h"
#include "services/social_sdk.h"

namespace pondara {

class LocalSocial final : public SocialSdk {
public:
    static constexpr const char* kLoginDialog = "SocialLoginDialog";
    static constexpr const char* kShareDialog = "ShareDialog";
    static constexpr size_t kMaxNameLength = 24;

    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override;
    void Init(InitCallback onInit, HideCallback onHideUnity) override;
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> done) override;
    void LogOut() override;
    AccessToken CurrentAccessToken() const override;
    void Graph(const std::string& path, std::function<void(const GraphResult&)> done) override;
    void ShareLink(const ShareRequest& request,
                   std::function<void(ShareResult, const std::string& error)> done) override;

    // The dialogs' answers (their buttons call these).
    void ConfirmLogin(const std::string& firstName);
    void CancelLogin();
    void ConfirmShare();
    void CancelShare();

    // The square picture drawn for a name (SVG text), the same for the same name.
    static std::string PictureFor(const std::string& firstName);
    // Forgets the session (not the profile file), as a fresh start of the client (tests).
    void Reset();

private:
    struct Profile {
        std::string firstName, userId;
        std::vector<std::string> permissions;
    };
    bool ReadProfile(Profile& out) const;
    void SetHidden(bool hidden);

    bool initialized_ = false;
    HideCallback onHide_;
    std::vector<std::string> pendingPermissions_;
    std::function<void(const LoginResult&)> loginDone_;
    std::function<void(ShareResult, const std::string&)> shareDone_;
    ShareRequest shareRequest_;
    Ref<GameObject> loginDialog_, shareDialog_;
};

LocalSocial& TheLocalSocial();

}  // namespace pondara
