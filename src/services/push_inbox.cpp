// Push messaging on this platform: the device token is made once and kept in the data folder;
// messages are files dropped into the data folder's inbox.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/time.h"
#include "services/main_thread.h"
#include "services/mobile_services.h"

namespace pondara {

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kMaxMessageBytes = 64 * 1024;
constexpr int64_t kInboxIntervalMicros = 1000000;

// Both handler lists draw their ids from nextId, so an id names one subscription across the two. A
// lastCheck of -1 means the inbox has not been looked at yet.
struct MessagingState {
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const std::string&, const std::string&)>>> tokenHandlers;
    std::vector<std::pair<int, std::function<void(const std::string&, const PushMessage&)>>> messageHandlers;
    int64_t lastCheck = -1;
    std::string inboxFor;  // the data folder `inbox` lies in
    fs::path inbox;
};

MessagingState& M() { return ContextState<MessagingState>(); }

// Made again only when the data folder changes: the inbox is looked at every second.
const fs::path& InboxFolder() {
    MessagingState& m = M();
    const std::string& data = Application::persistentDataPath();
    if (m.inbox.empty() || m.inboxFor != data) {
        m.inboxFor = data;
        m.inbox = fs::path(data) / "push_inbox";
    }
    return m.inbox;
}

std::string NewToken() {
    std::random_device device;
    std::ostringstream hex;
    // Each draw is written without leading zeros, so the token's length can vary.
    for (int k = 0; k < 4; ++k) hex << std::hex << std::uppercase << device();
    return hex.str();
}

// The device's token: made on first use and kept, as a phone keeps its registration.
std::string DeviceToken() {
    fs::path file = fs::path(Application::persistentDataPath()) / "push_token";
    std::ifstream in(file);
    std::string token;
    // Only the first line counts. An empty one, or one longer than 256 characters, is treated as
    // no token, and the file is overwritten with a new one.
    if (in && std::getline(in, token) && !token.empty() && token.size() <= 256) return token;
    token = NewToken();
    std::ofstream out(file, std::ios::trunc);
    out << token << "\n";
    if (!out) Debug::LogError("Push: can not keep the device token in the data folder");
    return token;
}

// Fills `message` and returns true, or puts the reason in `why`, worded to follow "is" in the line
// Reject logs.
bool ReadMessage(const fs::path& file, PushMessage& message, std::string& why) {
    std::error_code ec;
    uintmax_t size = fs::file_size(file, ec);
    // The size is checked before anything is read into memory; a file of exactly 65536 bytes still
    // passes.
    if (ec || size > kMaxMessageBytes) {
        why = ec ? "unreadable" : "larger than 64 KiB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("from") || !j["from"].is_string()) {
        why = "not a JSON object with a \"from\" text";
        return false;
    }
    message.from = j["from"].get<std::string>();
    // "data" may be missing or not an object; the message is then accepted with no data. Text
    // values are taken as they are and others as their JSON, so 5 becomes "5" and [1] becomes
    // "[1]".
    if (auto data = j.find("data"); data != j.end() && data->is_object())
        for (auto it = data->begin(); it != data->end(); ++it)
            message.data[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return true;
}

void Reject(const fs::path& file, const std::string& why) {
    std::error_code ec;
    fs::path rejected = InboxFolder() / "rejected";
    fs::create_directories(rejected, ec);
    fs::rename(file, rejected / file.filename(), ec);
    // A file that can not be moved is deleted, or every later check would find it and log it
    // again.
    if (ec) fs::remove(file, ec);
    Debug::LogError("Push: message " + file.filename().string() + " is " + why + "; set aside");
}

void InstallInboxCheck() {
    static bool installed = false;  // the engine's systems serve every game
    if (installed) return;
    installed = true;
    Engine::AddSystem(EnginePhase::FrameStart, [] {
        MessagingState& m = M();
        // Without a message listener the files stay in the inbox and wait for one.
        if (m.messageHandlers.empty()) return;
        // The first check comes at once. After one at 5000000, a frame at 5400000 is skipped and
        // one at 6000000 looks again.
        int64_t now = Time::microseconds();
        // The clock starts again from zero when the engine is reset.
        if (m.lastCheck >= 0 && now >= m.lastCheck && now - m.lastCheck < kInboxIntervalMicros) return;
        m.lastCheck = now;
        Messaging::CheckInbox();
    });
}

}  // namespace

int Messaging::SubscribeTokenReceived(std::function<void(const std::string&, const std::string&)> handler) {
    MessagingState& m = M();
    int id = m.nextId++;
    m.tokenHandlers.emplace_back(id, std::move(handler));
    // Posted, so the handler is not called before the subscriber has its id. The id is looked up
    // again when the work runs, so unsubscribing before then stops the delivery.
    MainThread::Post([id] {
        for (auto& [hid, h] : M().tokenHandlers)
            if (hid == id && h) h("local", DeviceToken());
    });
    return id;
}

int Messaging::SubscribeMessageReceived(std::function<void(const std::string&, const PushMessage&)> handler) {
    InstallInboxCheck();
    MessagingState& m = M();
    int id = m.nextId++;
    m.messageHandlers.emplace_back(id, std::move(handler));
    return id;
}

// An id that is unknown or already removed changes nothing.
void Messaging::Unsubscribe(int id) {
    MessagingState& m = M();
    std::erase_if(m.tokenHandlers, [id](const auto& h) { return h.first == id; });
    std::erase_if(m.messageHandlers, [id](const auto& h) { return h.first == id; });
}

void Messaging::CheckInbox() {
    if (M().messageHandlers.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(InboxFolder(), ec)) return;
    fs::path inbox = InboxFolder();
    // The paths are gathered first because the loop below removes and moves files in the folder
    // being listed. The listing does not enter subfolders, so "rejected" is not read again.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(inbox, ec)) {
        // Only plain files: a link could point anywhere.
        if (entry.symlink_status(ec).type() == fs::file_type::regular && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes delivery follow the file names as text, so
    // "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        PushMessage message;
        std::string why;
        if (!ReadMessage(file, message, why)) {
            Reject(file, why);
            // One bad file does not hold up the messages after it.
            continue;
        }
        // Removed before delivery, so the file is already gone if a handler throws.
        fs::remove(file, ec);
        // A handler may unsubscribe; deliver to the listeners of this moment.
        auto handlers = M().messageHandlers;
        for (auto& [id, h] : handlers)
            if (h) h(message.from, message);
    }
}

// nextId is kept, so an id from before the reset can not match a later subscription. Token
// deliveries still queued find no handler and do nothing, and the installed frame check idles
// until someone listens again.
void Messaging::Reset() {
    MessagingState& m = M();
    m.tokenHandlers.clear();
    m.messageHandlers.clear();
    m.lastCheck = -1;
}

}  // namespace pondara
