// Browser build of: CurlHttpTransport.cpp
// The page's fetch under HttpTransport: the browser runs each request and calls back on the main thread,
// where the job is finished. TLS and its certificates are the browser's; `caFile` has no meaning here.
#include <emscripten/fetch.h>

#include <cstring>

#include "game/online/HttpTransport.h"

namespace {

// Lives on the heap from Start until Done deletes it. It holds the request because the fetch reads
// the body through a pointer while it runs, and Done needs the size limit and URL.
struct Pending {
    std::shared_ptr<HttpJob> job;
    HttpRequest request;
};

void Done(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    HttpReply reply;
    reply.status = fetch->status;
    // Tested first, so an oversized reply is an error whatever its status, and its body is not
    // copied.
    if (fetch->numBytes > uint64_t(pending->request.maxBytes)) {
        reply.error = "reply longer than " + std::to_string(pending->request.maxBytes) + " bytes";
    } else if (fetch->status == 0) {
        reply.error =
            "no answer from " + pending->request.url + " (network, time-out or refused by the browser)";
    } else {
        reply.body.assign(fetch->data, size_t(fetch->numBytes));
        // A 404 keeps its body for the caller but has ok false and the error "HTTP 404".
        reply.ok = fetch->status >= 200 && fetch->status < 300;
        if (!reply.ok) reply.error = "HTTP " + std::to_string(fetch->status);
    }
    pending->job->Finish(std::move(reply));
    // Closing frees the fetch's data, so it has to come after the body is copied.
    emscripten_fetch_close(fetch);
    delete pending;
}

class FetchHttpTransport : public HttpTransport {
public:
    std::shared_ptr<HttpJob> Start(HttpRequest request) override {
        auto job = std::make_shared<HttpJob>();
        auto* pending = new Pending{job, std::move(request)};
        // Refers to the stored copy, as the parameter has just been moved from.
        const HttpRequest& r = pending->request;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, r.method == HttpRequest::Method::Post ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = unsigned(r.timeoutMs > 0 ? r.timeoutMs : 0);
        attr.userData = pending;
        // Success and failure share one handler, so the clean-up is in one place.
        attr.onsuccess = Done;
        attr.onerror = Done;
        // Name and value alternate up to the null. Static, so the array outlives this call.
        static const char* kJsonHeaders[] = {"Content-Type", "application/json", nullptr};
        if (r.method == HttpRequest::Method::Post) {
            attr.requestHeaders = kJsonHeaders;
            attr.requestData = r.body.data();
            attr.requestDataSize = r.body.size();
        }
        // Returns without waiting; the caller gets a job that Done finishes later.
        emscripten_fetch(&attr, r.url.c_str());
        return job;
    }
};

}  // namespace

// The transport itself holds no state; what a request needs travels in its Pending.
std::unique_ptr<HttpTransport> HttpTransport::CreateDefault(const std::string&) {
    return std::make_unique<FetchHttpTransport>();
}
