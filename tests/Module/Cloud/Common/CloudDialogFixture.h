#pragma once

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/RegService/RegService.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmoratest {

// Under the test command's X server the dialogs are drawn there, so the
// screenshots show what an operator sees; offscreen otherwise. Chosen before
// main makes the application.
inline bool UseXServerWhenThere()
{
    static const bool once = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }();
    return once;
}
inline const bool g_xServerWhenThere = UseXServerWhenThere();

// Each time a top-level widget of the class is shown (a dialog shown again
// counts again), the next step runs on it inside its modal loop.
class ShowScript : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;
    ShowScript(const char* className, std::vector<Step> steps)
        : m_className(className)
        , m_steps(std::move(steps))
    {
        qApp->installEventFilter(this);
    }
    ~ShowScript() override { qApp->removeEventFilter(this); }
    int StepsRun() const { return m_done; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow() || !widget->inherits(m_className.constData()) ||
            m_done >= static_cast<int>(m_steps.size()))
            return false;
        const Step step = m_steps[m_done++];
        QPointer<QWidget> guard(widget);
        QMetaObject::invokeMethod(
            this, [guard, step] { if (guard) step(guard.data()); }, Qt::QueuedConnection);
        return false;
    }

private:
    QByteArray m_className;
    std::vector<Step> m_steps;
    int m_done = 0;
};

inline SharedUserInfo MakeCloudUser(const QString& id, const QString& alias)
{
    auto user = std::make_shared<UserInfo>();
    user->id = id;
    user->jwt = QStringLiteral("tok-") + id;
    user->tokenType = QStringLiteral("JWT");
    user->username = QStringLiteral("ann");
    user->alias = alias;
    return user;
}

// The reply of an upload request: the model id and the storage links.
inline CloudPeer::Response UploadReply(const QByteArray& id, const QStringList& links)
{
    QByteArray array = "[";
    for (int i = 0; i < links.size(); ++i)
        array += (i ? ",\"" : "\"") + links.at(i).toUtf8() + "\"";
    return CloudPeer::Json(201, R"({"data":{"id":")" + id + R"(","links":)" + array + "]}}");
}

inline CloudPeer::Response UrlsReply(const QByteArray& urlsJsonArray)
{
    return CloudPeer::Json(200, R"({"data":{"attributes":{"urls":)" + urlsJsonArray + "}}}");
}

// The cloud peer on loopback (API, storage, error reports) with the whole
// process pointed at it, and a signed-in user "user-7".
class CloudDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As start-up does: the cloud flows show the screens' dialogs.
        InstallCloudDialogs();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = m_peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        m_user = MakeCloudUser(QStringLiteral("user-7"), QStringLiteral("ann-a"));
        RegService::Instance().SetCurrentUser(m_user);
        TakeLogLines();
    }

    void TearDown() override
    {
        RegService::Instance().SetCurrentUser(nullptr);
        Raven::Instance()->Initialize(QString());
    }

    // The error-report store of the peer receives the events.
    void ReportErrorsToPeer()
    {
        ASSERT_TRUE(Raven::Instance()->Initialize(m_peer.ErrorReportDsn()));
        m_peer.ScriptErrorReports({CloudPeer::Json(200, "{\"id\":\"e\"}")});
    }
    std::vector<QJsonObject> ErrorReports() const
    {
        std::vector<QJsonObject> events;
        for (const auto& request : m_peer.RequestsTo("POST", "/api/7/store/"))
            events.push_back(QJsonDocument::fromJson(request.body).object());
        return events;
    }
    static QString EventMessage(const QJsonObject& event)
    {
        const QString message = event.value(QStringLiteral("message")).toString();
        return message.isEmpty()
                   ? event.value(QStringLiteral("logentry")).toObject().value(QStringLiteral("message")).toString()
                   : message;
    }

    size_t CountRequests(const QByteArray& method, const QByteArray& path) const
    {
        return m_peer.RequestsTo(method, path).size();
    }

    CloudPeer m_peer;
    SharedUserInfo m_user;
};

// Saves what the screen shows of the widget below the build folder.
inline QImage SaveScreenshot(QWidget* widget, const QString& name)
{
    const QImage image = widget->window()->grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(!image.isNull() && image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    return image;
}

} // namespace velmoratest
