/*
 * Drives the login row through the social SDK, whose answers arrive in callbacks. Awake
 * initializes the SDK, or just activates it when that is already done; Start keeps the default
 * picture and posts a check of the login state. That check, a successful login and a logout all
 * end in DealWithSocialMenus, which sets the logout button and the caption and, for a logged-in
 * user, requests the first name and the picture. Callbacks hold a Ref, so a late one does nothing
 * once the component is gone.
 */
#include "services/social_control.h"

#include "platform/log.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "services/main_thread.h"
#include "ui/animated_button.h"

namespace pondara {

void SocialControl::Awake() {
    SocialSdk& sdk = SocialSdk::Get();
    Ref<SocialControl> self(this);
    // The SDK object is shared through Get() and may have been initialized before this component
    // woke. Otherwise InitCallback does the activating once Init reports back.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        sdk.Init(
            [self] {
                if (SocialControl* c = self.get()) c->InitCallback();
            },
            [self](bool shown) {
                if (SocialControl* c = self.get()) c->OnHideApp(shown);
            });
    }
}

void SocialControl::Start() {
    // Kept for SocialLogout to put back. It is read before SetInit is posted, so before this
    // component's first request can replace the picture.
    if (Image* picture = userPicture.get()) defaultPicture_ = picture->sprite;
    // A player who logged in before sees the picture again; the SDK may still be starting.
    Ref<SocialControl> self(this);
    MainThread::Post([self] {
        if (SocialControl* c = self.get()) c->SetInit();
    });
}

void SocialControl::InitCallback() {
    if (SocialSdk::Get().IsInitialized())
        SocialSdk::Get().ActivateApp();
    else
        Debug::LogError("Social: failed to initialize the SDK");
}

void SocialControl::OnHideApp(bool isGameShown) {
    // The engine has no time scale: the login dialog is modal instead, and the game behind it
    // takes no touches while it is up.
    Debug::Log(isGameShown ? "Social: the game is shown again" : "Social: the game is hidden");
}

void SocialControl::SocialLogin() {
    Ref<SocialControl> self(this);
    SocialSdk::Get().LogInWithReadPermissions({"public_profile", "email"}, [self](const LoginResult& r) {
        if (SocialControl* c = self.get()) c->AuthCallback(r);
    });
}

void SocialControl::SocialLogout() {
    SocialSdk::Get().LogOut();
    // Undoes the disabling in AuthCallback, so the player can log in again without leaving the
    // scene.
    if (AnimatedButton* b = loginButton.get()) b->interactable = true;
    if (Image* picture = userPicture.get()) picture->sprite = defaultPicture_;
    DealWithSocialMenus(false);
    Debug::Log("Social: logged out");
}

void SocialControl::AuthCallback(const LoginResult& result) {
    SocialSdk& sdk = SocialSdk::Get();
    // The SDK's own state decides, not `result`, which only words the log line: an empty error is
    // logged as a cancelled login. The menus stay as they were.
    if (!sdk.IsLoggedIn()) {
        Debug::Log(result.error.empty() ? "User cancelled login" : "Social: login failed: " + result.error);
        return;
    }
    AccessToken token = sdk.CurrentAccessToken();
    Debug::Log("Social: user id " + token.userId);
    for (const std::string& permission : token.permissions) Debug::Log("Social: granted " + permission);
    // A disabled AnimatedButton ignores touches, so the row cannot start a second login; the
    // logout button is a separate object and still works.
    if (AnimatedButton* b = loginButton.get()) b->interactable = false;
    DealWithSocialMenus(true);
}

void SocialControl::SetInit() {
    bool in = SocialSdk::Get().IsLoggedIn();
    Debug::Log(in ? "Social: a user is logged in" : "Social: no user is logged in");
    DealWithSocialMenus(in);
}

void SocialControl::DealWithSocialMenus(bool isLoggedIn) {
    if (GameObject* out = logoutButton.get()) out->SetActive(isLoggedIn);
    if (Text* t = caption.get()) t->SetText(isLoggedIn ? "Logged in" : "Log in");
    // Both requests below ask for "/me", the logged-in user, so without one nothing is sent.
    if (!isLoggedIn) {
        Debug::Log("Social: not logged in");
        return;
    }
    Ref<SocialControl> self(this);
    SocialSdk::Get().Graph("/me?fields=first_name", [self](const GraphResult& r) {
        if (SocialControl* c = self.get()) c->DisplayUsername(r);
    });
    // Independent of the name request: each reply has its own handler, so they may arrive in
    // either order and one may fail alone.
    SocialSdk::Get().Graph("/me/picture?type=square&height=68&width=68", [self](const GraphResult& r) {
        if (SocialControl* c = self.get()) c->DisplayProfilePic(r);
    });
}

void SocialControl::DisplayUsername(const GraphResult& result) {
    if (!result.error.empty()) {
        Debug::Log("Social: " + result.error);
        return;
    }
    auto it = result.resultDictionary.find("first_name");
    // A reply without the field is logged with an empty name.
    Debug::Log("Social: first name " + (it != result.resultDictionary.end() ? it->second : std::string()));
}

void SocialControl::DisplayProfilePic(const GraphResult& result) {
    // The texture decides, not the error text: without one, the picture already shown stays.
    if (!result.texture) {
        Debug::Log("Social: " + (result.error.empty() ? std::string("no picture") : result.error));
        return;
    }
    Debug::Log("Profile Pic");
    // The sprite is a shared pointer, so the image keeps the picture alive after the reply is
    // gone.
    if (Image* picture = userPicture.get()) picture->sprite = result.texture;
}

}  // namespace pondara
