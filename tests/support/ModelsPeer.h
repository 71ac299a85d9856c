#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <vector>

namespace velmoratest {

// The model list of one cloud account as the cloud API serves it: the
// count ("GET api/files?limit=1..." answering meta.pages) and the pages
// ("...&sortBy=uploadedAt&order=desc"), both filtered by the multi-field
// search on name and alias; the model information ("api/files/info/...");
// deletion ("DELETE api/files/<id>"); and previews
// ("api/files/preview/<user>/<size>/<id>.jpeg", one small JPEG). It serves
// only once it holds models or is switched on, so other suites of the
// cloud peer never meet it.
class ModelsPeer
{
public:
    using Request = LoopbackWebServer::Request;
    using Response = LoopbackWebServer::Response;

    struct Model
    {
        QString id;
        QString name;
        QString alias;
        QString owner;
        double uploadedAt = 0.0;
        bool isPublic = true;
        bool direct = false;
        bool ar = false;
        QString uploadType = QStringLiteral("simple");
        QString version = QStringLiteral("4");
        QString backgroundColor;
    };

    // count models of the owner, "m<k>" named "Model <k>", newest first by
    // index, with every other flag as given by the pattern of the suites:
    // k % 3 == 1 private, k % 4 == 2 direct, k % 5 == 0 AR.
    static std::vector<Model> MakeModels(int count, const QString& owner);
    // The "ai" prefix of every model's embed code.
    static constexpr const char* kEmbedPrefix = "<script src='https://player.example/ai.js'></script>";

    void SetModels(std::vector<Model> models);
    void SwitchOn() { m_on = true; }
    // Every list, count and information answer waits this long.
    void SetLatency(int ms) { m_latencyMs = ms; }
    // Count and list answer this status (0: normal answers).
    void SetFailure(int status) { m_failure = status; }
    // The count answers this many pages whatever the list holds (-1: real).
    void SetReportedCount(qint64 count) { m_reportedCount = count; }

    bool Serves(const Request& request) const;
    Response Handle(const Request& request);

    // The JPEG every preview request answers.
    static QByteArray PreviewJpeg();
    // The targets of the requests so far of a kind: "count", "list",
    // "preview", "info", "delete".
    QStringList Targets(const QString& kind) const;
    std::vector<Model> Models() const;

private:
    std::vector<const Model*> Matching(const QString& search) const;
    Response Delayed(Response response) const;
    void Note(const QString& kind, const QByteArray& target);

    mutable std::mutex m_mutex; // standard: the race detector sees it
    std::vector<Model> m_models;
    QList<QPair<QString, QString>> m_seen;
    std::atomic<bool> m_on{false};
    std::atomic<int> m_latencyMs{0};
    std::atomic<int> m_failure{0};
    std::atomic<qint64> m_reportedCount{-1};
};

} // namespace velmoratest
