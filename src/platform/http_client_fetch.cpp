// The HTTP client in a web page: the browser's fetch (emscripten_fetch), with the same promises
// as the desktop's: answers only from Poll, a time limit, a size cap, http and https only. The
// browser follows redirects itself and asks the other site's permission (CORS).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/http_answers.h"
#include "platform/http_client.h"

namespace pondara {

namespace {

// One request the browser is working on. Events find it by id, not by address, so an event that
// comes after it was erased finds nothing instead of a dangling pointer.
struct Transfer {
    int id = 0;
    emscripten_fetch_t* fetch = nullptr;
    size_t maxBytes = 0;
    double deadline = 0;  // emscripten_get_now() milliseconds
    HttpClient::Callback done;
};

struct State {
    int nextId = 1;
    std::map<int, std::unique_ptr<Transfer>> transfers;
    std::vector<http::Finished> finished;  // answered at the next Poll
    bool systemInstalled = false;
};

State& S() {
    static State state;
    return state;
}

std::map<std::string, std::string> HeadersOf(emscripten_fetch_t* fetch) {
    std::map<std::string, std::string> out;
    size_t length = emscripten_fetch_get_response_headers_length(fetch);
    // The extra character holds the terminator the call writes; resize then drops it.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    text.resize(length);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Steps over the newline. After a last line without one this lands past the end, which
        // stops the loop. A '\r' left on the line is trimmed by SplitHeaderLine.
        at = end + 1;
        std::string name, value;
        // When a header name repeats, the last value wins.
        if (http::SplitHeaderLine(line, name, value)) out[name] = value;
    }
    return out;
}

// Called by the browser when a transfer ends (or by us, to stop one that grew too large).
void Ended(emscripten_fetch_t* fetch, HttpResponse r) {
    State& s = S();
    auto it = s.transfers.find(static_cast<int>(reinterpret_cast<intptr_t>(fetch->userData)));
    if (it == s.transfers.end()) return;  // cancelled already
    // The fetch is not closed here: the callers do that afterwards, when they no longer need its
    // data.
    s.finished.push_back({std::move(it->second->done), std::move(r)});
    s.transfers.erase(it);
}

void Succeeded(emscripten_fetch_t* fetch) {
    auto it = S().transfers.find(static_cast<int>(reinterpret_cast<intptr_t>(fetch->userData)));
    HttpResponse r;
    // A transfer already erased gets a cap of 0; whatever is built from it is dropped by Ended.
    size_t cap = it != S().transfers.end() ? it->second->maxBytes : 0;
    if (static_cast<size_t>(fetch->numBytes) > cap) {
        r = http::TooLarge(cap);
        r.status = fetch->status;
    } else {
        r.status = fetch->status;
        // Copied, because closing the fetch below frees its data.
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        r.headers = HeadersOf(fetch);
        http::NoteStatus(r);
    }
    Ended(fetch, std::move(r));
    emscripten_fetch_close(fetch);
}

void Failed(emscripten_fetch_t* fetch) {
    HttpResponse r;
    r.status = fetch->status;
    // A status means the site answered, so failure stays None and the caller has to look at the
    // status. Without one it is a Network failure.
    if (fetch->status != 0) {
        // An answer came, with an error status: the same as the desktop's.
        r.headers = HeadersOf(fetch);
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.failure = HttpResponse::Failure::Network;
        r.error =
            fetch->statusText[0] ? fetch->statusText : "no answer (network, or the site does not allow this page)";
    }
    Ended(fetch, std::move(r));
    emscripten_fetch_close(fetch);
}

void Progressed(emscripten_fetch_t* fetch) {
    auto it = S().transfers.find(static_cast<int>(reinterpret_cast<intptr_t>(fetch->userData)));
    if (it == S().transfers.end()) return;
    size_t cap = it->second->maxBytes;
    // totalBytes is the announced length, or 0 when unknown, so an oversized download can stop
    // before the excess arrives. The second sum is what has come so far, for answers without a
    // length. With a cap of 100, an announced 100 goes on and 101 ends it.
    if (static_cast<size_t>(fetch->totalBytes) <= cap &&
        static_cast<size_t>(fetch->dataOffset + fetch->numBytes) <= cap)
        return;
    Ended(fetch, http::TooLarge(cap));
    emscripten_fetch_close(fetch);  // stops the download
}

void EnsureStarted() {
    State& s = S();
    if (!s.systemInstalled) {
        Engine::AddSystem(EnginePhase::FrameStart, [] { HttpClient::Poll(); });
        s.systemInstalled = true;
    }
}

}  // namespace

int HttpClient::Get(const std::string& url, const HttpRequestOptions& options, Callback done) {
    // Comes before the address check, since a refused request also needs Poll to be answered.
    EnsureStarted();
    State& s = S();
    int id = s.nextId++;
    if (http::RefuseUnlessWebUrl(url, done, s.finished)) return id;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBytes = options.maxBytes;
    t->done = std::move(done);
    // Poll keeps the time limit (the browser's own would end as a plain network failure).
    t->deadline = emscripten_get_now() + std::max(0.001, options.timeoutSeconds) * 1000;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Gives Succeeded the whole body in fetch->data.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The id itself travels as the pointer value, so there is nothing to free and it must never be
    // dereferenced.
    attr.userData = reinterpret_cast<void*>(static_cast<intptr_t>(id));
    attr.onsuccess = Succeeded;
    attr.onerror = Failed;
    attr.onprogress = Progressed;
    // Moving the unique_ptr into the map empties t but leaves the Transfer where it is, so raw
    // still reaches it.
    Transfer* raw = t.get();
    s.transfers.emplace(id, std::move(t));
    raw->fetch = emscripten_fetch(&attr, url.c_str());
    return id;
}

void HttpClient::Cancel(int id) {
    State& s = S();
    auto it = s.transfers.find(id);
    if (it == s.transfers.end()) return;
    emscripten_fetch_t* fetch = it->second->fetch;
    // Queued and erased before the close, so an event raised by closing can not add a second
    // answer.
    s.finished.push_back({std::move(it->second->done), http::Failure(HttpResponse::Failure::Cancelled, "cancelled")});
    s.transfers.erase(it);
    if (fetch) emscripten_fetch_close(fetch);
}

// The browser moves the transfers on by itself; this only enforces the time limits and hands out
// answers.
void HttpClient::Poll() {
    State& s = S();
    double now = emscripten_get_now();
    for (auto it = s.transfers.begin(); it != s.transfers.end();) {
        // Reaching the deadline already counts as too late: a 10 s limit set at 5000 ms ends at
        // the first Poll at 15000 or later.
        if (now < it->second->deadline) {
            ++it;
            continue;
        }
        emscripten_fetch_t* fetch = it->second->fetch;
        s.finished.push_back({std::move(it->second->done), http::Failure(HttpResponse::Failure::Timeout, "timed out")});
        // Erasing invalidates the iterator, so the loop goes on from the one returned; fetch was
        // copied out beforehand for the close.
        it = s.transfers.erase(it);
        if (fetch) emscripten_fetch_close(fetch);  // stops the download
    }
    http::Answer(s.finished);
}

// A request counts until Answer takes it out of `finished`, not just until its transfer ends.
int HttpClient::pendingCount() { return static_cast<int>(S().transfers.size() + S().finished.size()); }

}  // namespace pondara
#endif
