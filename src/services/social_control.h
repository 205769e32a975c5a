#pragma once
// The social login: a button that logs in with the public profile and the e-mail permission,
// then asks for the first name (only logged) and the square profile picture, which it puts into
// `userPicture`. After a login the button stays disabled until the scene is loaded again.
#include "platform/object.h"
#include "services/social_sdk.h"

namespace pondara {

class Image;
class AnimatedButton;
class Text;

class SocialControl : public Component {
public:
    Ref<Image> userPicture;
    Ref<AnimatedButton> loginButton;
    Ref<GameObject> logoutButton;  // shown while logged in
    Ref<Text> caption;             // "Log in" or "Logged in"; never the name

    void Awake() override;
    void Start() override;

    void InitCallback();
    void OnHideApp(bool isGameShown);
    void SocialLogin();
    void SocialLogout();
    void AuthCallback(const LoginResult& result);
    void SetInit();
    void DealWithSocialMenus(bool isLoggedIn);
    void DisplayUsername(const GraphResult& result);
    void DisplayProfilePic(const GraphResult& result);

private:
    std::shared_ptr<Sprite> defaultPicture_;
};

}  // namespace pondara
