#pragma once

#include "tests/support/LoopbackWebServer.h"
#include "tests/support/MultiPartStore.h"

#include <functional>
#include <memory>
#include <mutex>

namespace multiparttest {

// The multi-part file store alone on a plain-HTTP loopback server, with
// small parts so the suites cut files into several quickly.
class MultiPartPeer
{
public:
    using Fault = velmoratest::MultiPartStore::Fault;
    using Request = velmoratest::LoopbackWebServer::Request;
    using Response = velmoratest::LoopbackWebServer::Response;
    // Sees each request and the store's answer to it, which it may change;
    // runs on the server's thread while the request's sender waits.
    using AnswerHook = std::function<void(const Request&, Response&)>;

    explicit MultiPartPeer(int partSize)
        : m_store(QByteArray(), partSize)
        , m_server(std::make_unique<velmoratest::LoopbackWebServer>([this](const Request& r) {
              Response answer = m_store.Handle(r);
              AnswerHook hook;
              {
                  std::lock_guard<std::mutex> lock(m_hookMutex);
                  hook = m_hook;
              }
              if (hook)
                  hook(r, answer);
              return answer;
          }))
    {
    }
    // Stops the server first: its thread reads the store.
    ~MultiPartPeer() { m_server.reset(); }

    bool Start()
    {
        if (!m_server->Start())
            return false;
        m_store.SetOrigin(Origin());
        return true;
    }
    // HTTPS under the names a proxy must carry: the API on ProxiedApiHost,
    // the signed part URLs on ProxiedStorageHost (this server both times).
    bool StartProxied()
    {
        if (!m_server->UseProxiedCertificate() ||
            !m_server->Start(QStringLiteral("127.0.0.1"), velmoratest::ProxiedApiHost()))
            return false;
        m_store.SetOrigin(Origin());
        QUrl storage = m_server->Origin();
        storage.setHost(velmoratest::ProxiedStorageHost());
        m_store.SetPartOrigin(storage.toString());
        return true;
    }
    QString Origin() const { return m_server->Origin().toString(); }
    velmoratest::LoopbackWebServer& Server() { return *m_server; }

    void SetFault(Fault fault) { m_store.SetFault(std::move(fault)); }
    void SetEndByteExcess(int excess) { m_store.SetEndByteExcess(excess); }
    void SetEtagHeaderName(const QByteArray& name) { m_store.SetEtagHeaderName(name); }
    void SetPartDelayMs(int delayMs) { m_store.SetPartDelayMs(delayMs); }
    void SetCloseAfterEveryNthPart(int n) { m_store.SetCloseAfterEveryNthPart(n); }
    void SetAnswerHook(AnswerHook hook)
    {
        std::lock_guard<std::mutex> lock(m_hookMutex);
        m_hook = std::move(hook);
    }

    QByteArray Object(const QString& key) const { return m_store.Object(key); }
    QStringList Complaints() const { return m_store.Complaints(); }
    int CompletedObjects() const { return m_store.CompletedObjects(); }

private:
    std::mutex m_hookMutex; // standard: the race detector sees it
    AnswerHook m_hook;
    velmoratest::MultiPartStore m_store;
    std::unique_ptr<velmoratest::LoopbackWebServer> m_server;
};

} // namespace multiparttest
