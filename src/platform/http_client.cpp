// The HTTP client over libcurl (desktop builds; a web page uses the browser's fetch instead, in
// http_client_fetch.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/http_client.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/curl_library.h"
#include "platform/engine.h"
#include "platform/http_answers.h"

namespace pondara {

namespace {

// One request in flight. curl holds raw pointers to it for the callbacks, so it lives behind a
// unique_ptr and must outlast its easy handle.
struct Transfer {
    int id = 0;
    CURL* easy = nullptr;
    size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
    std::map<std::string, std::string> headers;
    // Sums the header lines of redirects as well, since clearing `headers` does not reset it.
    size_t headerBytes = 0;
    HttpClient::Callback done;
};

// A request waits either in `transfers` or in `finished`. Its callback moves along with it, which
// keeps it to a single answer.
struct State {
    CURLM* multi = nullptr;
    int nextId = 1;
    std::map<int, std::unique_ptr<Transfer>> transfers;
    std::vector<http::Finished> finished;  // answered at the next Poll
    bool systemInstalled = false;
};

State& S() {
    static State state;
    return state;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A body that exactly fills the cap passes: with maxBytes 10 and 8 bytes held, 2 more are kept
    // and 3 stop the transfer.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop the transfer
    }
    t->body.append(data, n);
    return n;
}

// Header lines count against the size cap too; a redirect's headers are replaced by the next ones.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    // curl does not end the data with a zero, so the length has to be given.
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();
        return n;
    }
    std::string name, value;
    if (http::SplitHeaderLine(line, name, value)) t->headers[name] = value;
    return n;
}

const CurlLibrary::Api& Curl() { return *CurlLibrary::Get(); }

// False when libcurl is not there: requests then fail (answered at the next Poll).
bool EnsureStarted() {
    State& s = S();
    if (!s.systemInstalled) {
        // Installed before libcurl is looked for, because failures also wait in `finished` and
        // need Poll to deliver them.
        Engine::AddSystem(EnginePhase::FrameStart, [] { HttpClient::Poll(); });
        s.systemInstalled = true;
    }
    if (!CurlLibrary::Get()) return false;
    if (!s.multi) {
        Curl().global_init(CURL_GLOBAL_DEFAULT);
        s.multi = Curl().multi_init();
    }
    return s.multi != nullptr;
}

HttpResponse ResponseOf(Transfer& t, CURLcode code) {
    HttpResponse r;
    // Tested first: a callback that returned 0 arrives here as a curl write error, which would
    // otherwise read as a network failure. The second test covers a size that curl itself refused.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r = http::TooLarge(t.maxBytes);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r = http::Failure(HttpResponse::Failure::Timeout, "timed out");
    } else if (code != CURLE_OK) {
        r = http::Failure(HttpResponse::Failure::Network, Curl().easy_strerror(code));
    }
    // Read after the branches, since they replace the whole of r, and before NoteStatus, which
    // judges by it. A transfer that broke off after its status line keeps that status beside its
    // failure.
    long status = 0;
    Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    if (r.failure == HttpResponse::Failure::None) {
        r.body = std::move(t.body);
        r.headers = std::move(t.headers);
        http::NoteStatus(r);
    }
    return r;
}

// Detaches the handle from the multi handle before freeing it, as curl requires. Whatever is still
// needed from the handle, such as the status, must be read earlier.
void Remove(Transfer& t) {
    Curl().multi_remove_handle(S().multi, t.easy);
    Curl().easy_cleanup(t.easy);
    t.easy = nullptr;
}

}  // namespace

int HttpClient::Get(const std::string& url, const HttpRequestOptions& options, Callback done) {
    bool started = EnsureStarted();
    State& s = S();
    int id = s.nextId++;
    // The id is used up even when the request is refused. It never enters `transfers`, so Cancel
    // ignores it.
    if (http::RefuseUnlessWebUrl(url, done, s.finished)) return id;
    if (!started) {
        s.finished.push_back({std::move(done), http::Failure(HttpResponse::Failure::Network, "libcurl is missing")});
        return id;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBytes = options.maxBytes;
    t->done = std::move(done);
    t->easy = Curl().easy_init();
    CURL* e = t->easy;
    Curl().easy_setopt(e, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // At least 1 ms, because curl takes 0 as no limit on the transfer: a timeoutSeconds of 0 gives
    // 0.001 * 1000 = 1.
    long timeoutMs = static_cast<long>(std::max(0.001, options.timeoutSeconds) * 1000);
    Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Refuses early when the server announces a length; WriteBody enforces the cap on what really
    // arrives.
    Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, ReadHeader);
    Curl().easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Lets Poll get from an ended easy handle back to its Transfer.
    Curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
    const AppIdentity& who = Application::identity();
    Curl().easy_setopt(e, CURLOPT_USERAGENT, (who.product + "/" + who.version).c_str());
    Curl().multi_add_handle(s.multi, e);
    s.transfers.emplace(id, std::move(t));
    return id;
}

void HttpClient::Cancel(int id) {
    State& s = S();
    auto it = s.transfers.find(id);
    // An unknown id is ignored, and so is a request that already ended: its result in `finished`
    // is delivered as it was.
    if (it == s.transfers.end()) return;
    Remove(*it->second);
    s.finished.push_back({std::move(it->second->done), http::Failure(HttpResponse::Failure::Cancelled, "cancelled")});
    s.transfers.erase(it);
}

void HttpClient::Poll() {
    State& s = S();
    if (s.multi && !s.transfers.empty()) {
        int running = 0;
        Curl().multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            // The answer is built while the handle is still open, and msg must not be read after
            // Remove. The id is copied because erase destroys the Transfer that t points to.
            HttpResponse r = ResponseOf(*t, msg->data.result);
            int id = t->id;
            Remove(*t);
            s.finished.push_back({std::move(t->done), std::move(r)});
            s.transfers.erase(id);
        }
    }
    // Outside the condition, so refused and cancelled requests are answered even when no transfer
    // is running.
    http::Answer(s.finished);
}

// Includes ended requests still waiting for their callback, but not those Answer has already taken
// out of the list.
int HttpClient::pendingCount() { return static_cast<int>(S().transfers.size() + S().finished.size()); }

}  // namespace pondara
#endif
