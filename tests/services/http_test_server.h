/*
 * Plays back fixed HTTP responses over a real loopback socket, so client code meets genuine
 * connects, partial reads, delays and closes. The constructor listens before it starts the thread,
 * which polls for a connection, reads one request up to its blank line, looks the path up and
 * writes the answer. The test thread and the serving thread share the answer map under a mutex,
 * and the stop flag and request count as atomics. A path with no answer set by the time its
 * request has been read gets a 404.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for the services' tests: each path has a canned answer,
// optionally late. It serves one connection at a time on its own thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace pondara::test {

struct CannedAnswer {
    int status = 200;
    std::string body;
    std::string extraHeaders;  // "Name: value\r\n" lines
    int delayMs = 0;           // before anything is sent
    bool sendLength = true;    // without it the body ends when the connection closes
};

class HttpTestServer {
public:
    HttpTestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the kernel pick a free one; getsockname below reads back which, for Url.
        addr.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 8);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since Serve uses the listener at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~HttpTestServer() {
        stop_ = true;
        // Joined before the close, because Serve may still be polling the listener.
        thread_.join();
        close(listener_);
    }
    void Set(const std::string& path, CannedAnswer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            close(client);
        }
    }
    void Answer(int client) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) return;
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        // Counted before the delay, so a client that gives up waiting still counts.
        ++requests_;
        // For "GET /c HTTP/1.0" the first space is at 3, so start is 4; the next is at 6, giving
        // the two characters "/c".
        auto start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        CannedAnswer a{404, "not found"};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Copied, so the lock is free again during the delay and the sending.
            if (auto it = answers_.find(path); it != answers_.end()) a = it->second;
        }
        // A late answer waits in small steps so the server still stops promptly.
        for (int waited = 0; waited < a.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string head =
            "HTTP/1.0 " + std::to_string(a.status) + " X\r\nContent-Type: application/json\r\n" + a.extraHeaders;
        if (a.sendLength) head += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
        std::string out = head + "\r\n" + a.body;
        size_t sent = 0;
        while (sent < out.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return, where
            // SIGPIPE would end the test process.
            ssize_t n = send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (too large, timed out)
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, CannedAnswer> answers_;
    std::thread thread_;
};

}  // namespace pondara::test
