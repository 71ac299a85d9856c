#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace multipartbench {

// A lean HTTP/1.1 sink on 127.0.0.1 for throughput runs: one thread per
// connection, keep-alive, PUT bodies streamed through MD5 and dropped (the
// answer carries ETag "<md5>"), other requests answered by a callback. It
// keeps nothing of what it receives, so hundreds of MiB cost no memory.
// With a certificate it speaks HTTPS (OpenSSL, as curl does).
class PutSink
{
public:
    // method, path (without query), body → JSON answer of a non-PUT request.
    using JsonRoute = std::function<std::string(const std::string& method, const std::string& path,
                                                const std::string& body)>;

    explicit PutSink(JsonRoute route);
    ~PutSink();
    PutSink(const PutSink&) = delete;
    PutSink& operator=(const PutSink&) = delete;

    // HTTPS with the certificate and key (PEM files); call before Start.
    bool UseTls(const std::string& certificateFile, const std::string& keyFile);
    bool Start();
    uint16_t Port() const { return m_port; }
    uint64_t PutBytes() const { return m_putBytes.load(); }
    // PUT bodies received in full so far.
    uint64_t PutsReceived() const { return m_putsReceived.load(); }
    // Connections that carried at least one PUT (through a proxy, each is
    // a tunnel), and of those over TLS the key exchanges made in full and
    // the sessions resumed.
    struct PartConnections
    {
        uint64_t connections = 0;
        uint64_t fullHandshakes = 0;
        uint64_t resumedHandshakes = 0;
        // Connections that carried no PUT: the create and completion
        // requests' own (through a proxy, each a tunnel too).
        uint64_t otherConnections = 0;
        uint64_t otherFullHandshakes = 0;
    };
    // Counted since the last call, for connections that have ended: call
    // once the sender has closed them (an upload returned, curl ended).
    PartConnections TakePartConnections();
    // The MD5 (hex) of the last body PUT to each path, taken and cleared:
    // what two senders stored can be compared part by part.
    std::map<std::string, std::string> TakeDigests();
    // When the first PUT's head arrived and the last PUT's answer went,
    // since the last call (empty when none came), taken and cleared: a
    // sender's time before its first part and after its last.
    struct PutSpan
    {
        std::chrono::steady_clock::time_point firstHead;
        std::chrono::steady_clock::time_point lastAnswer;
        bool any = false;
    };
    PutSpan TakePutSpan();
    // While set, a PUT is read in full and never answered: the connection
    // stays silent until the client gives it up.
    void SetStallPuts(bool stall) { m_stallPuts = stall; }

private:
    void AcceptLoop();
    void Serve(int socket);
    class Connection;
    // One request and its answer; false when the connection is done.
    // carriedPut is set when the request was a PUT.
    bool ServeOne(Connection& connection, std::vector<char>& chunk, std::string& pending, bool& carriedPut);

    JsonRoute m_route;
    void* m_tls = nullptr; // the OpenSSL server context, when HTTPS
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_putBytes{0};
    std::atomic<uint64_t> m_putsReceived{0};
    std::atomic<bool> m_stallPuts{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_digests;
    PartConnections m_partConnections;
    PutSpan m_putSpan;
    std::condition_variable m_ended;
    int m_serving = 0;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_connections;
};

} // namespace multipartbench
