/*
 * Lets client tests talk over real sockets without leaving the machine. A TestCertificate writes
 * its files first, a LoopbackServer built from it reads them, and the same certificate file can be
 * given to the client as its trusted authority. The system picks the ports, so a URL is usable
 * after Start for LoopbackServer and right after construction for SilentServer. The destructors
 * remove the folder, join the thread and close the socket.
 */
#pragma once
// Servers on 127.0.0.1 for the game-server client's tests: plain or TLS with a certificate made here, and
// a listener that takes connections and never answers.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

/// A self-signed certificate for 127.0.0.1 and its key, written as PEM files into a fresh folder.
class TestCertificate {
public:
    TestCertificate() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-tls-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's writable
        // buffer, not a constant one.
        dir_ = mkdtemp(pattern.data());
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* x = X509_new();
        // The version field counts from zero, so 2 means X.509 version 3, the one that allows
        // extensions.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from a minute ago until an hour from now, so a small clock difference does not
        // make it "not yet valid".
        X509_gmtime_adj(X509_getm_notBefore(x), -60);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer, together with signing by its own key, makes the certificate
        // self-signed.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(x, ext, -1);
            // The certificate keeps its own copy of the extension, so this one has to be freed
            // here.
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers the fields set above; a later change
        // would invalidate it.
        X509_sign(x, key, EVP_sha256());
        Write(CertFile(), [x](FILE* f) { PEM_write_X509(f, x); });
        Write(KeyFile(),
              [key](FILE* f) { PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(x);
        EVP_PKEY_free(key);
    }
    ~TestCertificate() { std::filesystem::remove_all(dir_); }
    // A copy would share the folder, and the first destructor would delete it for both.
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string CertFile() const { return dir_ + "/cert.pem"; }
    std::string KeyFile() const { return dir_ + "/key.pem"; }

private:
    template <class F>
    static void Write(const std::string& path, F write) {
        FILE* f = std::fopen(path.c_str(), "w");
        write(f);
        std::fclose(f);
    }
    std::string dir_;
};

/// An httplib server (plain or TLS) listening on a free loopback port in its own thread.
class LoopbackServer {
public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}
    explicit LoopbackServer(const TestCertificate& cert)
        : server_(std::make_unique<httplib::SSLServer>(cert.CertFile().c_str(), cert.KeyFile().c_str())),
          scheme_("https") {}
    ~LoopbackServer() {
        // Stopping makes the listening call return, which lets the join finish. The thread is not
        // joinable if Start was never called.
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    httplib::Server& Routes() { return *server_; }
    /// Starts listening; call after the routes are set.
    void Start() {
        // Binding before the thread starts means the port is known to Url by the time Start
        // returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

/// Accepts TCP connections into its backlog and never reads or answers them.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, which asks the system for a free one; getsockname
        // reads back which it chose.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Nothing ever calls accept. The kernel completes the handshake for waiting connections
        // itself, so a client connects and then waits for a reply.
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};
