// The social login to a local profile through the settings panel's login row, and sharing a
// score card into the data folder.
#include <filesystem>
#include <fstream>

#include "level/register.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "services/local_social.h"
#include "services/register.h"
#include "services/setting_panel_builder.h"
#include "services/social_control.h"
#include "services_fixture.h"
#include "ui/animated_button.h"
#include "ui/register.h"
#include "ui/service_links.h"

namespace pondara {
namespace {

namespace fs = std::filesystem;

class SocialTest : public test::ServicesTest {
protected:
    // The base fixture comes up first and the social service is reset last, so a test does not
    // begin with a login left by the one before it.
    void SetUp() override {
        test::ServicesTest::SetUp();
        RegisterLevel();
        RegisterUi();
        RegisterServices();
        TheLocalSocial().Reset();
    }
    void TearDown() override {
        TheLocalSocial().Reset();
        // The share test makes a headless target in some cases, and its "nothing drawn yet" case
        // runs after two of those, so the target must be gone again by then.
        Graphics::DestroyTarget();
        test::ServicesTest::TearDown();
    }
    SocialControl* Build() {
        GameObject* canvas = Ui::CreateCanvas("Canvas");
        BuildSettingPanel(&canvas->transform(), {{}, {}, "StubHome"});
        Frames(1);
        // The login row is in the panel; it wakes when the panel first opens.
        EXPECT_TRUE(PressButtonNamed("SettingButton"));
        Frames(10);
        return GameObject::FindObjectOfType<SocialControl>(true);
    }
    // A missing button ends only this helper, because a fatal assertion returns from the function
    // it stands in; the calling test goes on to its next line. The ten frames let what the press
    // started play out before the caller looks.
    static void Press(const std::string& name) {
        ASSERT_TRUE(PressButtonNamed(name)) << name;
        Frames(10);
    }
    // Each letter is held for one frame and released for one, so a doubled letter arrives as two
    // separate presses: "anna" takes eight frames.
    static void Type(const std::string& letters) {
        for (char c : letters) {
            Input::KeyDown(c);
            Frames(1);
            Input::KeyUp(c);
            Frames(1);
        }
    }
    // Tests that need a returning player write this file themselves, and they must do so before
    // Build() so that it is there when the login row starts.
    fs::path Profile() const { return fs::path(dir.path()) / "social_profile.json"; }
};

TEST_F(SocialTest, LoginTakesAFirstNameOnceAndCancellingChangesNothing) {
    struct Case {
        const char* name;
        const char* typed;
        const char* answer;  // the dialog's button
        bool loggedIn;
    };
    const Case cases[] = {
        {"cancelled", "ana", "LoginCancelButton", false},
        {"no name typed: the dialog waits", "", "LoginConfirmButton", false},
        {"a name typed", "ana maria", "LoginConfirmButton", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fixture of its own. GoogleTest has already called SetUp before the
        // body, so tearing down first keeps the calls paired, and the last SetUp here is matched
        // by GoogleTest's own TearDown.
        TearDown();
        SetUp();
        SocialControl* control = Build();
        ASSERT_NE(control, nullptr);
        // Holding the old sprite keeps it alive, so a new picture can not take its address and
        // pass for the same one in the comparison below.
        std::shared_ptr<Sprite> before = control->userPicture.get()->sprite;
        Press("SocialLoginButton");
        ASSERT_NE(GameObject::Find(LocalSocial::kLoginDialog), nullptr);
        EXPECT_TRUE(Debug::HasLine("Social: the game is hidden"));
        for (char ch : std::string(c.typed)) Type(ch == ' ' ? std::string(1, ' ') : std::string(1, ch));
        Press(c.answer);
        // One flag decides all four signs of a login together: the service's state, the saved
        // file, the disabled button and the changed picture. None may change without the others.
        EXPECT_EQ(SocialSdk::Get().IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(fs::exists(Profile()), c.loggedIn);
        EXPECT_EQ(control->loginButton.get()->interactable, !c.loggedIn);
        EXPECT_EQ(control->userPicture.get()->sprite != before, c.loggedIn);
        if (std::string(c.answer) == "LoginCancelButton") {
            EXPECT_TRUE(Debug::HasLine("User cancelled login"));
            EXPECT_EQ(GameObject::Find(LocalSocial::kLoginDialog), nullptr);
        }
        if (c.loggedIn) {
            EXPECT_TRUE(Debug::HasLine("Social: first name Ana Maria")) << "each word starts with a capital";
            EXPECT_TRUE(Debug::HasLine("Social: granted public_profile"));
            EXPECT_TRUE(Debug::HasLine("Social: granted email"));
            EXPECT_TRUE(Debug::HasLine("Profile Pic"));
            EXPECT_TRUE(Debug::HasLine("Social: the game is shown again"));
            EXPECT_EQ(control->userPicture.get()->sprite->sourceWidth, 68);
            EXPECT_TRUE(control->logoutButton.get()->activeSelf());
        }
        // The case is picked out by the word "waits" in its name; rewording that name would
        // silently drop this check.
        if (std::string(c.name).find("waits") != std::string::npos) {
            EXPECT_NE(GameObject::Find(LocalSocial::kLoginDialog), nullptr);
        }
    }
}

TEST_F(SocialTest, AReturningPlayerIsLoggedInWithoutTheDialogAndLogoutForgetsTheProfile) {
    // The temporary stream closes at the end of this statement, so the whole profile is on disk
    // before Build() runs.
    std::ofstream(Profile()) << R"({"first_name": "Ida", "user_id": "42", "permissions": ["public_profile"]})";
    SocialControl* control = Build();
    Frames(3);
    EXPECT_TRUE(Debug::HasLine("Social: a user is logged in"));
    EXPECT_TRUE(Debug::HasLine("Profile Pic")) << "the picture comes back at the scene's start";
    std::shared_ptr<Sprite> picture = control->userPicture.get()->sprite;
    EXPECT_EQ(picture->sourceWidth, 68);
    // With a saved profile the login button goes straight through: no dialog, and the user id in
    // the log is the 42 from the file.
    Press("SocialLoginButton");
    EXPECT_EQ(GameObject::Find(LocalSocial::kLoginDialog), nullptr);
    EXPECT_FALSE(control->loginButton.get()->interactable);
    EXPECT_TRUE(Debug::HasLine("Social: user id 42"));

    Press("LogoutButton");
    EXPECT_FALSE(SocialSdk::Get().IsLoggedIn());
    EXPECT_FALSE(fs::exists(Profile()));
    EXPECT_TRUE(control->loginButton.get()->interactable);
    // A picture request without a user fails and leaves the image as it is.
    std::shared_ptr<Sprite> shown = control->userPicture.get()->sprite;
    // Emptied so that the line expected below can only come from the request made here, not from
    // the logout or the start.
    Debug::ClearLines();
    control->DisplayProfilePic({"no user is logged in", {}, nullptr});
    EXPECT_EQ(control->userPicture.get()->sprite, shown);
    EXPECT_TRUE(Debug::HasLine("Social: no user is logged in"));
}

TEST_F(SocialTest, ABrokenProfileFileIsNoLogin) {
    // Wrong in two ways: the text stops before its closing brace, and a number stands where the
    // name belongs.
    std::ofstream(Profile()) << "{\"first_name\": 7";
    Build();
    Frames(3);
    EXPECT_FALSE(SocialSdk::Get().IsLoggedIn());
    EXPECT_TRUE(Debug::HasLine("Social: no user is logged in"));
}

TEST_F(SocialTest, ThePictureIsTheSameForTheSameNameAndNoEmailIsKept) {
    EXPECT_EQ(LocalSocial::PictureFor("Ana"), LocalSocial::PictureFor("Ana"));
    EXPECT_NE(LocalSocial::PictureFor("Ana"), LocalSocial::PictureFor("Bo"));
    Build();
    Press("SocialLoginButton");
    Type("bo");
    Press("LoginConfirmButton");
    std::ifstream in(Profile());
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved.find('@'), std::string::npos);
    // The quote and colon make this match a key such as "email": but not the entry "email" in the
    // list of permissions, which no colon follows.
    EXPECT_EQ(saved.find("mail\":"), std::string::npos) << "the permission's name only, no address";
}

// ---- sharing

TEST_F(SocialTest, AShareWritesAScoreCardOnlyWhenThePlayerConfirms) {
    struct Case {
        const char* name;
        const char* answer;  // "" : the share can not start
        bool drawnFrame;
        // Puts a plain file at the path where the folder should go, so that the folder can not be
        // created.
        bool sharesIsAFile;
        ShareResult result;
    };
    const Case cases[] = {
        {"confirmed", "ShareConfirmButton", true, false, ShareResult::Shared},
        {"cancelled", "ShareCancelButton", true, false, ShareResult::Cancelled},
        {"nothing drawn yet", "", false, false, ShareResult::Failed},
        {"the folder can not be made", "", true, true, ShareResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.drawnFrame) {
            ASSERT_TRUE(Graphics::CreateHeadless(360, 640));
            Ui::CreateImage("Something", &Ui::CreateCanvas("Canvas")->transform(), nullptr, {100, 100});
            Frames(2);
        }
        fs::path shares = fs::path(dir.path()) / "shares";
        fs::remove_all(shares);  // the data folder outlives the cases
        if (c.sharesIsAFile) std::ofstream(shares) << "in the way";
        int calls = 0;
        ShareResult got = ShareResult::Failed;
        std::string why;
        // The callback writes to this case's locals by reference, so it has to come before the
        // case ends. The count shows that it comes exactly once, whatever the outcome.
        ShareService::Get().ShareLink({"https://example.org/pondara", "I scored 60", "Level 1", ""},
                                      [&](ShareResult r, const std::string& e) {
                                          ++calls;
                                          got = r;
                                          why = e;
                                      });
        EXPECT_EQ(calls, 0) << "the answer never comes from inside the call";
        Frames(2);
        // Where the share can not start there is no dialog to answer, and the two frames above are
        // enough for the failure to arrive.
        if (*c.answer) {
            ASSERT_NE(GameObject::Find(LocalSocial::kShareDialog), nullptr);
            Press(c.answer);
        }
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(got, c.result);
        // Only a failure carries a reason; cancelling is an answer and comes with an empty text.
        EXPECT_EQ(why.empty(), c.result != ShareResult::Failed);
        std::vector<fs::path> cards;
        std::error_code ec;
        // The overload with an error code does not throw when the folder is missing. A missing
        // folder and a plain file in its place both leave the list empty.
        if (fs::is_directory(shares, ec))
            for (const auto& e : fs::directory_iterator(shares)) cards.push_back(e.path());
        if (c.result == ShareResult::Shared) {
            ASSERT_EQ(cards.size(), 2u);  // the picture and what was shared with it
            // A directory is listed in no fixed order, so the picture is told by its extension.
            fs::path png = cards[0].extension() == ".png" ? cards[0] : cards[1];
            std::ifstream in(png, std::ios::binary);
            char head[8] = {};
            in.read(head, 8);
            // A PNG file starts with a byte that is not text, followed by these three letters. The
            // buffer starts as zeros, so a file that is too short fails here too.
            EXPECT_EQ(std::string(head + 1, 3), "PNG");
        } else {
            EXPECT_TRUE(cards.empty()) << "nothing is left behind";
        }
    }
}

}  // namespace
}  // namespace pondara
