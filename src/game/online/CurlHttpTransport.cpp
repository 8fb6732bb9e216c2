// libcurl under HttpTransport: one worker thread per request, each bounded by its time-out.
#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/online/HttpTransport.h"

namespace {

struct Body {
    std::string text;
    size_t maxBytes = 0;
};

// libcurl hands over the reply in pieces, and each is appended to the Body given as
// CURLOPT_WRITEDATA. The limit is tested before the append, so text never exceeds maxBytes: with a
// limit of 10 and 8 bytes held, 2 more fit and 3 end the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    // Returning short makes curl fail the transfer with a write error.
    if (body->text.size() + n > body->maxBytes) return 0;
    body->text.append(data, n);
    return n;
}

// Performs the whole exchange on the calling thread and reports every failure through reply.error,
// with ok left false.
HttpReply Run(const HttpRequest& request, const std::string& caFile) {
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "curl_easy_init failed";
        return reply;
    }
    Body body{{}, request.maxBytes};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Time-outs must not rely on signals here, because transfers run on several threads at once.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_slist* headers = nullptr;
    if (request.method == HttpRequest::Method::Post) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps only the pointer, so request.body must stay unchanged until the transfer
        // ends. The explicit size below lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    // An HTTP error status still counts as CURLE_OK, so the status is tested separately. Redirects
    // are not followed, so a 301 ends as "HTTP 301".
    if (code != CURLE_OK) {
        reply.error = error[0] ? error : curl_easy_strerror(code);
    } else if (reply.status < 200 || reply.status >= 300) {
        reply.error = "HTTP " + std::to_string(reply.status);
    } else {
        reply.ok = true;
        reply.body = std::move(body.text);
    }
    // The handle refers to this list during the transfer, so it is freed only afterwards.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

class CurlHttpTransport : public HttpTransport {
public:
    explicit CurlHttpTransport(std::string caFile) : caFile_(std::move(caFile)) {
        static std::once_flag once;
        // Global set-up runs once per process, before this transport can start a worker.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~CurlHttpTransport() override {
        // Every worker ends within its request's time-out.
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
    }

    std::shared_ptr<HttpJob> Start(HttpRequest request) override {
        auto job = std::make_shared<HttpJob>();
        {
            std::lock_guard lock(mutex_);
            // Counted before the thread exists, so the destructor cannot see zero while a worker
            // is about to start.
            ++running_;
        }
        // The closure owns the request and shares the job, so the caller may drop its job early.
        // The thread is detached, so running_ stands in for a join.
        std::thread([this, job, request = std::move(request)] {
            job->Finish(Run(request, caFile_));
            // The count drops only after the last use of caFile_, and the lock is held through the
            // notify so the destructor cannot go on before it.
            std::lock_guard lock(mutex_);
            if (--running_ == 0) idle_.notify_all();
        }).detach();
        return job;
    }

private:
    std::string caFile_;
    std::mutex mutex_;
    std::condition_variable idle_;
    int running_ = 0;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::CreateDefault(const std::string& caFile) {
    return std::make_unique<CurlHttpTransport>(caFile);
}
