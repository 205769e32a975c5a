#pragma once
// A small HTTP client for the services: GET requests that never block the main thread. Transfers
// advance a little every frame (the engine's frame start calls Poll) and their callbacks run on
// the main thread. Every request has a time limit and a size cap, and only http and https URLs
// are followed, so a configured address can not make the game read local files.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace pondara {

struct HttpRequestOptions {
    double timeoutSeconds = 10;
    size_t maxBytes = 256 * 1024;
};

struct HttpResponse {
    enum class Failure { None, Timeout, TooLarge, Network, BadUrl, Cancelled };
    Failure failure = Failure::None;
    int status = 0;                              // the HTTP status; 0 when no answer came
    std::string body;                            // empty unless an answer came in full
    std::map<std::string, std::string> headers;  // names in lower case
    std::string error;                           // one line on what went wrong, for the log
    // Arrived in full with a 2xx status.
    bool ok() const { return failure == Failure::None && status >= 200 && status < 300; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Starts a GET; `done` runs exactly once from a later Poll (never from inside Get).
    // Returns an id for Cancel.
    static int Get(const std::string& url, const HttpRequestOptions& options, Callback done);
    // Stops a request; its callback runs with Failure::Cancelled at the next Poll.
    static void Cancel(int id);
    // Advances transfers without waiting and runs the callbacks of those that ended.
    static void Poll();
    static int pendingCount();
};

}  // namespace pondara
