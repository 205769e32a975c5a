/*
 * Keeps a list of reminders in a JSON file of the data folder and shows the ones whose time has
 * come as a card in the game. Sending reads the list if needed, appends to it and writes it back;
 * a frame-start step calls ShowDue about once a second, which takes the due reminders out, saves
 * the rest and draws one card for them. The list, the channels and the visible card live in one
 * State that the functions reach through S(). Channels are kept in memory alone, so they must be
 * registered in each run before anything is sent on them.
 */
#include "services/local_notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "level/draw_layers.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/popup_kit.h"

namespace pondara {

namespace fs = std::filesystem;

namespace {

// Bounds the list on both ways in: Load stops reading at this count, and SendNotification drops
// the first entry when one more is added.
constexpr size_t kMaxScheduled = 64;  // a phone keeps a bounded number too
constexpr uintmax_t kMaxFileBytes = 256 * 1024;
constexpr float kNoticeSeconds = 6;

struct State {
    std::string folder;  // the data folder the list below was read from
    std::map<std::string, NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    // Time::microseconds() at the last check; -1 means none was made yet, so the next frame checks
    // at once.
    int64_t lastCheck = -1;
    Ref<GameObject> notice;
};

State& S() { return ContextState<State>(); }

fs::path FilePath() { return fs::path(Application::persistentDataPath()) / "notifications.json"; }

// Rewrites the whole list. A failure is logged and leaves the list in memory as it is, so the next
// Save writes the same entries again.
void Save() {
    nlohmann::json doc = {{"scheduled", nlohmann::json::array()}};
    for (const LocalNotification& n : S().scheduled)
        doc["scheduled"].push_back({{"title", n.title},
                                    {"text", n.text},
                                    {"fireTime", n.fireTime.Format24()},
                                    {"smallIcon", n.smallIcon},
                                    {"largeIcon", n.largeIcon},
                                    {"channel", n.channel}});
    // Written beside and renamed over, so a crash leaves the old list or the new one.
    fs::path path = FilePath(), temp = path;
    temp += ".tmp";
    {
        // The inner block ends the stream's life, which flushes and closes the file, before the
        // rename moves it into place.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(1) << "\n";
        if (!out) {
            Debug::LogError("Notifications: can not write " + path.string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) Debug::LogError("Notifications: can not write " + path.string());
}

// The list of the current data folder, read once per folder.
void Load() {
    State& s = S();
    const std::string& folder = Application::persistentDataPath();
    if (s.folder == folder) return;
    // Noted before the file is read: a missing or unreadable file then counts as an empty list and
    // is not opened and logged again at each check. The next Save replaces it.
    s.folder = folder;
    s.scheduled.clear();
    std::error_code ec;
    fs::path path = FilePath();
    if (!fs::exists(path, ec)) return;
    if (fs::file_size(path, ec) > kMaxFileBytes || ec) {
        Debug::LogError("Notifications: " + path.string() + " is too large; the reminders in it are dropped");
        return;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, broken text gives a discarded value, which fails the
    // is_object() test below.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array()) {
        Debug::LogError("Notifications: " + path.string() + " is not a list of reminders; it is dropped");
        return;
    }
    for (const nlohmann::json& e : doc["scheduled"]) {
        if (!e.is_object()) continue;
        // A missing field or one of another type reads as empty, so it costs the entry that field
        // alone; an entry without a valid time is skipped.
        auto text = [&e](const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        std::optional<LocalDateTime> when = LocalDateTime::Parse24(text("fireTime"));
        if (!when) continue;
        s.scheduled.push_back(
            {text("title"), text("text"), *when, text("smallIcon"), text("largeIcon"), text("channel")});
        if (s.scheduled.size() >= kMaxScheduled) break;
    }
}

// The notice that shows a notification in the game: a card at the top, gone after a few seconds
// or when touched.
class NotificationNotice : public Component {
public:
    float left = kNoticeSeconds;
    void Update() override {
        left -= Time::deltaTime();
        if (left <= 0) Object::Destroy(gameObject());
    }
};

void ShowNotice(const LocalNotification& n, int more) {
    State& s = S();
    if (GameObject* old = s.notice.get()) Object::Destroy(old);
    GameObject* canvas = Ui::CreateCanvas("NotificationCanvas", Layers::UILayer, 450);
    Object::DontDestroyOnLoad(canvas);
    s.notice = canvas;
    GameObject* card = Ui::CreateElement("NotificationNotice", &canvas->transform(), {680, 150}, {0, -20}, {0.5f, 1});
    auto* back = card->AddComponent<Image>();
    back->sprite = Sprites::Load("Art/UI/settings_row");
    // Captures a Ref because the timer or a newer notice may have destroyed the canvas first.
    card->AddComponent<Button>()->AddListener([ref = Ref<GameObject>(canvas)] {
        if (GameObject* c = ref.get()) Object::Destroy(c);
    });
    canvas->AddComponent<NotificationNotice>();
    Transform* t = &card->transform();
    Image* icon = Ui::CreateImage("Icon", t, "Art/Notifications/" + n.largeIcon, {104, 104}, {22, 0}, {0, 0.5f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    Text* title = Ui::CreateText("Title", t, n.title, 32, {520, 48}, {140, 30}, {0, 0.5f});
    title->alignment = TextStyle::Align::Left;
    title->bold = true;
    title->color = Color::Rgb(20, 58, 107);
    std::string body = n.text;
    // With three reminders due, more is 2 and the text ends in (+2).
    if (more > 0) body += "  (+" + std::to_string(more) + ")";
    Text* line = Ui::CreateText("Text", t, body, 24, {520, 64}, {140, -22}, {0, 0.5f});
    line->alignment = TextStyle::Align::Left;
    line->wrap = true;
    line->color = PopupKit::kInk;
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) { S().channels[channel.id] = channel; }

bool LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    State& s = S();
    if (!s.channels.count(channelId)) {
        Debug::LogError("Notifications: no channel \"" + channelId + "\" is registered; the reminder is dropped");
        return false;
    }
    Load();
    LocalNotification n = notification;
    n.channel = channelId;
    s.scheduled.push_back(std::move(n));
    // The list is in order of sending, so the 65th reminder pushes out the one sent first, even if
    // that one fires later than others.
    if (s.scheduled.size() > kMaxScheduled) s.scheduled.erase(s.scheduled.begin());
    Save();
    return true;
}

std::vector<LocalNotification> LocalNotifications::Scheduled() {
    Load();
    return S().scheduled;
}

int LocalNotifications::ShowDue() {
    Load();
    State& s = S();
    int64_t now = WallClock::Now().SecondsSinceEpoch();
    // Checked every second and mostly nothing is due: then nothing is copied.
    auto isDue = [now](const LocalNotification& n) { return n.fireTime.SecondsSinceEpoch() <= now; };
    if (std::none_of(s.scheduled.begin(), s.scheduled.end(), isDue)) return 0;
    // Both halves keep the order of sending, so due.back() is the due reminder sent last, not the
    // one with the latest time.
    std::vector<LocalNotification> due, waiting;
    for (LocalNotification& n : s.scheduled) (n.fireTime.SecondsSinceEpoch() <= now ? due : waiting).push_back(n);
    if (due.empty()) return 0;
    s.scheduled = std::move(waiting);
    // Saved before the card is built: a crash in between loses the notice instead of showing it
    // again in the next run.
    Save();
    // Like a phone's shade: the newest one, with a count of the others.
    ShowNotice(due.back(), static_cast<int>(due.size()) - 1);
    return static_cast<int>(due.size());
}

void LocalNotifications::InstallCheck() {
    static bool installed = false;  // the engine's systems serve every game
    if (installed) return;
    installed = true;
    Engine::AddSystem(EnginePhase::FrameStart, [] {
        State& s = S();
        // With lastCheck at 5000000, a frame at 5400000 returns early and one at 6000000 checks;
        // one at 200000 lies before lastCheck, so it checks too.
        int64_t now = Time::microseconds();
        // The clock starts again from zero when the engine is reset.
        if (s.lastCheck >= 0 && now >= s.lastCheck && now - s.lastCheck < 1000000) return;
        s.lastCheck = now;
        LocalNotifications::ShowDue();
    });
}

void LocalNotifications::Forget() {
    State& s = S();
    s.folder.clear();
    s.scheduled.clear();
    s.channels.clear();
    s.lastCheck = -1;
    // Drops the reference without destroying the card, which still goes by its own timer or a
    // touch.
    s.notice = nullptr;
}

}  // namespace pondara
