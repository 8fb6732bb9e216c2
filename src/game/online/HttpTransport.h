#pragma once
// The HTTP client under the game-server client: requests run off the main thread and are polled from it.
// Natively it is libcurl; a browser build links its own CreateDefault over the page's fetch.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    /// Sent as-is for a POST.
    std::string body;
    /// The whole exchange, connecting included; it fails once this has passed.
    int timeoutMs = 10000;
    /// A longer reply fails instead of being kept.
    size_t maxBytes = 4 << 20;
};

struct HttpReply {
    /// True for a finished exchange with a 2xx status.
    bool ok = false;
    long status = 0;
    std::string body;
    /// Why it failed: the client's own text, or "HTTP <status>".
    std::string error;
};

/// One request in flight. The transport's thread fills the reply and then marks it done; the main thread
/// reads the reply only once Done() is true.
class HttpJob {
public:
    bool Done() const { return done_.load(std::memory_order_acquire); }
    const HttpReply& Reply() const { return reply_; }
    void Finish(HttpReply reply) {
        reply_ = std::move(reply);
        done_.store(true, std::memory_order_release);
    }

private:
    HttpReply reply_;
    std::atomic<bool> done_{false};
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    /// Starts `request` and returns at once; the job reads as done when it has finished either way.
    virtual std::shared_ptr<HttpJob> Start(HttpRequest request) = 0;

    /// The platform's transport. `caFile`, when set, is the only certificate authority trusted (tests and the
    /// development server); otherwise the system's are. Peers are always verified.
    static std::unique_ptr<HttpTransport> CreateDefault(const std::string& caFile = {});
};
