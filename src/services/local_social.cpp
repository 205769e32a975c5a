/*
 * Plays the part of a social network with files in the data folder and two dialogs. A login is
 * answered from the saved profile if there is one; otherwise it opens a dialog whose field and
 * buttons end in ConfirmLogin or CancelLogin. The token and the Graph requests read that profile
 * file again at each call. A share stores a screenshot first, then shows it in a dialog, and
 * ConfirmShare or CancelShare keeps or removes it. The caller's callback waits in a member while
 * its dialog is open, and Init's posted step must have run before a player counts as logged in.
 */
#include "services/local_social.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "level/draw_layers.h"
#include "platform/application.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/wall_clock.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "services/main_thread.h"
#include "ui/popup_kit.h"

namespace pondara {

namespace fs = std::filesystem;

namespace {

using PopupKit::kInk;

fs::path ProfilePath() { return fs::path(Application::persistentDataPath()) / "social_profile.json"; }

// Joins the numbers without padding, so the length varies: 0x1f adds just "1f". Four words of 32
// bits give at most 32 digits.
std::string RandomHex(int words) {
    std::random_device device;
    std::ostringstream hex;
    for (int k = 0; k < words; ++k) hex << std::hex << device();
    return hex.str();
}

// A sprite from bytes made here rather than read from the shipped data.
std::shared_ptr<Sprite> SpriteFromBytes(std::vector<uint8_t> bytes, bool svg, int w, int h, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->path = name;
    s->isSvg = svg;
    s->sourceWidth = w;
    s->sourceHeight = h;
    s->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return s;
}

// A dialog's root: its own canvas over everything, a backdrop that takes every press, and a
// panel; returns the panel.
Transform* DialogPanel(const std::string& name, Ref<GameObject>& root, Vec2 size, const std::string& title) {
    // root receives the canvas, so destroying root takes the whole dialog down, and a root that is
    // set tells the callers that a dialog is open.
    GameObject* canvas = Ui::CreateCanvas(name, Layers::UILayer, 480);
    Object::DontDestroyOnLoad(canvas);
    root = canvas;
    GameObject* backdrop = Ui::CreateStretched("Backdrop", &canvas->transform());
    auto* dim = backdrop->AddComponent<Image>();
    dim->sprite = Sprite::Solid(Color::White());
    dim->color = Color{10 / 255.f, 10 / 255.f, 10 / 255.f, 0.7f};
    GameObject* panel = Ui::CreateElement("Panel", &canvas->transform(), size, {0, 40});
    panel->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/popup_frame");
    // Placed from the panel's centre: a height of 560 puts the title at 280 - 70 = 210, a height
    // of 800 at 330.
    Text* t = Ui::CreateText("Title", &panel->transform(), title, 46, {size.x - 60, 70}, {0, size.y * 0.5f - 70});
    t->bold = true;
    t->color = kInk;
    return &panel->transform();
}

Button* DialogButton(const std::string& name, Transform* parent, const char* picture, Vec2 size, Vec2 position,
                     std::function<void()> handler) {
    Button* b = Ui::CreateButton(name, parent, picture, size, position);
    b->gameObject()->GetComponent<Image>()->preserveAspect = true;
    b->AddListener(std::move(handler));
    return b;
}

// The name field: letters, digits, spaces and hyphens typed on the keyboard; Enter confirms and
// Escape cancels. Each word starts with a capital.
class NameField : public Component {
public:
    std::string name;
    Ref<Text> label;

    void Update() override {
        bool changed = false;
        // The key codes are used as characters, so the ranges must run in step with the letters
        // and digits. Keys pressed in the same frame are added in code order.
        for (int key = Key::A; key <= Key::Z; ++key)
            if (Input::GetKeyDown(key)) changed |= Add(static_cast<char>(key));
        for (int key = Key::Num0; key <= Key::Num9; ++key)
            if (Input::GetKeyDown(key)) changed |= Add(static_cast<char>(key));
        if (Input::GetKeyDown(Key::Space)) changed |= Add(' ');
        if (Input::GetKeyDown(Key::Minus)) changed |= Add('-');
        if (Input::GetKeyDown(Key::Backspace) && !name.empty()) {
            name.pop_back();
            changed = true;
        }
        if (changed) Show();
        // Tested after the letters, so a letter pressed in the same frame as Enter still counts.
        // Both calls can destroy the dialog this field belongs to, so they come last.
        if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter))
            TheLocalSocial().ConfirmLogin(name);
        else if (Input::GetKeyDown(Key::Escape))
            TheLocalSocial().CancelLogin();
    }
    // Returns whether the name changed. Typing mary-ann, two spaces and lee gives "Mary-Ann Lee":
    // the second space is refused, and a letter after a space or hyphen becomes a capital. At 24
    // characters each further one is refused.
    bool Add(char c) {
        if (name.size() >= LocalSocial::kMaxNameLength) return false;
        if (c == ' ' && (name.empty() || name.back() == ' ')) return false;
        bool wordStart = name.empty() || name.back() == ' ' || name.back() == '-';
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        return true;
    }
    void Show() {
        if (Text* t = label.get()) t->SetText(name + "|");
    }
};

std::string StampNow() {
    LocalDateTime t = WallClock::Now();
    char text[32];
    // Zero padding keeps the stamp at 15 characters, so file names sort by time; 9:07:02 ends it
    // with _090702.
    std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

// Made at the first call and kept to the end of the program, which the posted steps that capture
// this depend on.
LocalSocial& TheLocalSocial() {
    static LocalSocial social;
    return social;
}

SocialSdk& SocialSdk::Get() { return TheLocalSocial(); }

// Reads the file anew at each call, so a logout or a change of data folder takes effect at once.
// out is meaningful only when the result is true.
bool LocalSocial::ReadProfile(Profile& out) const {
    std::error_code ec;
    if (!fs::is_regular_file(ProfilePath(), ec) || fs::file_size(ProfilePath(), ec) > 4096) return false;
    std::ifstream in(ProfilePath());
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("first_name") || !j["first_name"].is_string() || !j.contains("user_id") ||
        !j["user_id"].is_string())
        return false;
    out.firstName = j["first_name"].get<std::string>().substr(0, kMaxNameLength);
    out.userId = j["user_id"].get<std::string>();
    out.permissions.clear();
    if (auto it = j.find("permissions"); it != j.end() && it->is_array())
        for (const auto& perm : *it)
            if (perm.is_string()) out.permissions.push_back(perm.get<std::string>());
    return !out.firstName.empty();
}

bool LocalSocial::IsLoggedIn() const {
    Profile p;
    return initialized_ && ReadProfile(p);
}

void LocalSocial::Init(InitCallback onInit, HideCallback onHideUnity) {
    onHide_ = std::move(onHideUnity);
    // onHide_ is set at once, but the client counts as initialized only when this posted step
    // runs. The flag is set before onInit, so the callback can already ask IsLoggedIn.
    MainThread::Post([this, onInit = std::move(onInit)] {
        initialized_ = true;
        if (onInit) onInit();
    });
}

void LocalSocial::ActivateApp() { Debug::Log("Social: app activated"); }

void LocalSocial::SetHidden(bool hidden) {
    // The callback is told whether the game is shown, the opposite of hidden.
    if (onHide_) onHide_(!hidden);
}

void LocalSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const LoginResult&)> done) {
    if (loginDialog_.get()) return;  // one dialog at a time; the first one answers
    Profile p;
    // Permissions asked for in this call are not added to those in the profile.
    if (ReadProfile(p)) {
        // The profile answers at once, as a network does for a returning player.
        MainThread::Post([done = std::move(done)] {
            if (done) done({});
        });
        return;
    }
    pendingPermissions_ = permissions;
    loginDone_ = std::move(done);
    Transform* panel = DialogPanel(kLoginDialog, loginDialog_, {600, 560}, "Log in to Pondara");
    Text* ask = Ui::CreateText("Ask", panel, "Your first name", 34, {500, 50}, {0, 120});
    ask->color = kInk;
    Image* box = Ui::CreateImage("Field", panel, "Art/UI/settings_row", {480, 100}, {0, 30});
    box->raycastTarget = false;
    Text* typed = Ui::CreateText("Name", &box->transform(), "|", 40, {440, 80}, {0, 0});
    typed->color = kInk;
    typed->bold = true;
    auto* field = box->gameObject()->AddComponent<NameField>();
    field->label = typed;
    Text* note = Ui::CreateText("Note", panel, "Kept on this device only", 24, {500, 40}, {0, -50});
    note->color = kInk;
    Ref<NameField> f(field);
    DialogButton("LoginConfirmButton", panel, "Art/UI/button_wide_ok", {280, 103}, {60, -170}, [this, f] {
        if (NameField* n = f.get()) ConfirmLogin(n->name);
    });
    DialogButton("LoginCancelButton", panel, "Art/UI/button_close", {100, 100}, {-170, -170},
                 [this] { CancelLogin(); });
    // Paired with the SetHidden(false) in ConfirmLogin and CancelLogin, which tells the game that
    // it is shown again.
    SetHidden(true);
}

void LocalSocial::ConfirmLogin(const std::string& typedName) {
    if (!loginDialog_.get()) return;
    // A copy, because NameField passes its own member, which goes with the dialog. Trailing spaces
    // and hyphens are cut from it: "Ann -" becomes "Ann".
    std::string name = typedName;
    while (!name.empty() && (name.back() == ' ' || name.back() == '-')) name.pop_back();
    if (name.empty()) return;  // the dialog waits for a name
    // A new user id is drawn at each confirmed login, so logging out and in again makes the same
    // name a different user.
    Profile p{name, RandomHex(4), pendingPermissions_};
    nlohmann::json j = {{"first_name", p.firstName}, {"user_id", p.userId}, {"permissions", p.permissions}};
    fs::path temp = ProfilePath();
    temp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump() << "\n";
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temp, ProfilePath(), ec);
    Object::Destroy(loginDialog_.get());
    loginDialog_ = nullptr;
    SetHidden(false);
    // Moved out before the call, with loginDialog_ already cleared, so the callback may itself
    // start a new login, which fills loginDone_ again.
    auto done = std::move(loginDone_);
    LoginResult result;
    if (ec) {
        result.error = "the profile can not be kept in the data folder";
        Debug::LogError("Social: " + result.error);
    }
    if (done) done(result);
}

void LocalSocial::CancelLogin() {
    if (!loginDialog_.get()) return;
    Object::Destroy(loginDialog_.get());
    loginDialog_ = nullptr;
    SetHidden(false);
    auto done = std::move(loginDone_);
    if (done) done({true, ""});
}

void LocalSocial::LogOut() {
    std::error_code ec;
    // The file is the login, so removing it is enough; initialized_ stays set. A missing file is
    // no error.
    fs::remove(ProfilePath(), ec);
}

AccessToken LocalSocial::CurrentAccessToken() const {
    Profile p;
    if (!IsLoggedIn() || !ReadProfile(p)) return {};
    return {p.userId, p.permissions};
}

std::string LocalSocial::PictureFor(const std::string& firstName) {
    // The name picks the colours, so the same player always has the same picture.
    uint32_t h = 2166136261u;
    // An FNV-1a hash whose 32-bit product wraps. It picks the background, the fish's colour and
    // its vertical offset, which lies between 14 and 25. For "a", h is 3826002220: background 4,
    // fish 1 and offset 14 + 5 = 19. The name itself is not put into the SVG, so it needs no
    // escaping.
    for (unsigned char c : firstName) h = (h ^ c) * 16777619u;
    const char* backs[] = {"#f2994a", "#27ae60", "#2d9cdb", "#9b51e0", "#eb5757", "#f2c94c"};
    const char* fish[] = {"#ffffff", "#fff3d6", "#e8f6ff"};
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="68" height="68" viewBox="0 0 68 68">)"
        << R"(<rect x="0" y="0" width="68" height="68" rx="14" ry="14" fill=")" << backs[h % 6] << R"("/>)"
        << R"(<circle cx="14" cy="16" r="4" fill="#ffffff" fill-opacity="0.5"/>)"
        << "<g transform=\"translate(8 " << (14 + (h >> 8) % 12) << ") scale(1.1)\">"
        << R"(<path d="M6 18 Q16 6 30 8 Q40 10 44 18 Q40 26 30 28 Q16 30 6 18 Z" fill=")" << fish[(h >> 4) % 3]
        << R"("/><path d="M8 18 L0 8 L0 28 Z" fill=")" << fish[(h >> 4) % 3]
        << R"("/><circle cx="36" cy="16" r="2.5" fill="#143a6b"/></g></svg>)";
    return svg.str();
}

void LocalSocial::Graph(const std::string& path, std::function<void(const GraphResult&)> done) {
    // The profile is read when the posted step runs, not at the call, so a logout in between
    // answers with an error. The path is compared whole: the same request with its parameters in
    // another order is unknown.
    MainThread::Post([this, path, done = std::move(done)] {
        GraphResult r;
        Profile p;
        if (!IsLoggedIn() || !ReadProfile(p)) {
            r.error = "no user is logged in";
        } else if (path == "/me?fields=first_name") {
            r.resultDictionary["first_name"] = p.firstName;
        } else if (path == "/me/picture?type=square&height=68&width=68") {
            std::string svg = PictureFor(p.firstName);
            r.texture =
                SpriteFromBytes(std::vector<uint8_t>(svg.begin(), svg.end()), true, 68, 68, "(profile picture)");
        } else {
            r.error = "unknown request " + path;
        }
        if (done) done(r);
    });
}

void LocalSocial::ShareLink(const ShareRequest& request, std::function<void(ShareResult, const std::string&)> done) {
    auto fail = [&done](std::string why) {
        MainThread::Post([done = std::move(done), why] {
            if (done) done(ShareResult::Failed, why);
        });
    };
    if (shareDialog_.get()) return fail("a share is already waiting for the player");
    std::error_code ec;
    fs::path folder = fs::path(Application::persistentDataPath()) / "shares";
    fs::create_directories(folder, ec);
    // One fixed name for the picture that waits for the answer: ConfirmShare renames it to its
    // final name, CancelShare removes it.
    fs::path pending = folder / ".pending.png";
    // The card shows the screen as it is now, before the dialog covers it.
    if (ec || !Graphics::SaveScreenshot(pending.string())) return fail("the score card can not be written");
    // Kept because the card's text is written in ConfirmShare, after this call has returned.
    shareRequest_ = request;
    shareDone_ = std::move(done);
    Transform* panel = DialogPanel(kShareDialog, shareDialog_, {600, 800}, "Share your score");
    std::ifstream in(pending, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Vec2 shot = Graphics::ScreenSize();
    Image* preview = Ui::CreateImage(
        "Preview", panel,
        SpriteFromBytes(std::move(png), false, static_cast<int>(shot.x), static_cast<int>(shot.y), "(score card)"),
        {300, 440}, {0, 60});
    preview->preserveAspect = true;
    preview->raycastTarget = false;
    // The default line is for the dialog alone; the saved card keeps the empty title.
    Text* line = Ui::CreateText("Line", panel, request.title.empty() ? "My Pondara score" : request.title, 30,
                                {520, 50}, {0, -200});
    line->color = kInk;
    DialogButton("ShareConfirmButton", panel, "Art/UI/button_share", {110, 110}, {80, -300},
                 [this] { ConfirmShare(); });
    DialogButton("ShareCancelButton", panel, "Art/UI/button_close", {100, 100}, {-80, -300}, [this] { CancelShare(); });
}

void LocalSocial::ConfirmShare() {
    if (!shareDialog_.get()) return;
    Object::Destroy(shareDialog_.get());
    shareDialog_ = nullptr;
    fs::path folder = fs::path(Application::persistentDataPath()) / "shares";
    // One stem for both files, and the JSON names the picture by it, so the pair stays together.
    std::string stem = "score_" + StampNow();
    std::error_code ec;
    fs::rename(folder / ".pending.png", folder / (stem + ".png"), ec);
    if (!ec) {
        std::ofstream card(folder / (stem + ".json"));
        card << nlohmann::json{{"link", shareRequest_.link},
                               {"title", shareRequest_.title},
                               {"description", shareRequest_.description},
                               {"picture", stem + ".png"}}
                    .dump(1)
             << "\n";
        if (!card) ec = std::make_error_code(std::errc::io_error);
    }
    auto done = std::move(shareDone_);
    if (done) {
        if (ec)
            done(ShareResult::Failed, "the score card can not be written");
        else
            done(ShareResult::Shared, "");
    }
}

void LocalSocial::CancelShare() {
    if (!shareDialog_.get()) return;
    Object::Destroy(shareDialog_.get());
    shareDialog_ = nullptr;
    std::error_code ec;
    fs::remove(fs::path(Application::persistentDataPath()) / "shares" / ".pending.png", ec);
    auto done = std::move(shareDone_);
    if (done) done(ShareResult::Cancelled, "");
}

void LocalSocial::Reset() {
    // Waiting callbacks are dropped without being called, and Init must run again before
    // IsLoggedIn can be true.
    for (Ref<GameObject>* d : {&loginDialog_, &shareDialog_})
        if (GameObject* g = d->get()) Object::Destroy(g);
    *this = LocalSocial{};
}

}  // namespace pondara
