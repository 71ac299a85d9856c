/*
 * Drives processStatus with a recording sink and checks what reaches the log, the event and the
 * message box for each listed status code. The sink notes every call by name and keeps its
 * arguments, so order, count and content can be compared afterwards. Most tests hand the sink over
 * as an argument; the last one installs it for the whole process and has to withdraw it again.
 */
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "tests/support/QtPrinters.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct Reported
{
    QStringList calls; // "log", "event", "show" in call order
    QString logged;
    // Starts away from the expected level 3, so an event that was never sent cannot pass for a
    // correct one.
    int level = -100;
    QString culprit;
    QString message;
    QJsonObject extra;
    QString shown;
};

class RecordingSink : public IStatusReportSink
{
public:
    Reported reported;

    void Log(const QString& text) override
    {
        reported.calls.append(QStringLiteral("log"));
        reported.logged = text;
    }
    void SendEvent(int level, const QString& culprit, const QString& message, const QJsonObject& extra) override
    {
        reported.calls.append(QStringLiteral("event"));
        reported.level = level;
        reported.culprit = culprit;
        reported.message = message;
        reported.extra = extra;
    }
    void ShowMessage(const QString& textKey) override
    {
        reported.calls.append(QStringLiteral("show"));
        reported.shown = textKey;
    }
};

struct StatusCase
{
    int status;
    const char* key; // null: nothing is reported
};

class StatusReport : public ::testing::TestWithParam<StatusCase>
{
};

} // namespace

TEST_P(StatusReport, LogsSendsAndShowsTheKeyOrNothing)
{
    const StatusCase& param = GetParam();
    RecordingSink sink;
    // The sink is passed in directly, so nothing has to be installed or withdrawn around a case.
    VexaInitUtils::processStatus(param.status, sink);
    if (!param.key) {
        // A code without a key must leave all three channels silent, not merely show an empty box.
        EXPECT_TRUE(sink.reported.calls.isEmpty());
        EXPECT_TRUE(StartupStatus::Key(param.status).isEmpty());
        return;
    }
    const QString key = QString::fromLatin1(param.key);
    // Comparing the full list fixes the order and rules out repeated calls: the report is logged
    // and sent before the box is shown.
    EXPECT_EQ(sink.reported.calls, (QStringList{"log", "event", "show"}));
    EXPECT_EQ(sink.reported.logged, key);
    EXPECT_EQ(sink.reported.level, 3);
    EXPECT_EQ(sink.reported.culprit, QStringLiteral("VexaInitUtils in VexaInitUtils::processStatus at 73"));
    EXPECT_EQ(sink.reported.message, QStringLiteral("Vexa Initialization Failed"));
    EXPECT_EQ(sink.reported.extra, (QJsonObject{{QStringLiteral("ErrorMessage"), key}}));
    EXPECT_EQ(sink.reported.shown, key);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCode, StatusReport,
    ::testing::Values(StatusCase{0, nullptr}, StatusCase{1, nullptr}, StatusCase{2, nullptr},
                      StatusCase{3, nullptr}, StatusCase{4, "#AppAlreadyRunning"}, StatusCase{5, nullptr},
                      StatusCase{10, "#ErrorSDKVersion"}, StatusCase{11, "#ErrorDCMVersion"},
                      StatusCase{20, "#error_initialize_opencl"}, StatusCase{21, "#error_initialize_opencl_kernels"},
                      StatusCase{22, "#error_outdated_nvidia_driver"}, StatusCase{30, nullptr},
                      StatusCase{40, "GPU check failed"}, StatusCase{41, "Render check failed"},
                      StatusCase{42, "Image Processing Library check failed"}, StatusCase{-1, "#UnknownError"},
                      StatusCase{43, nullptr}, StatusCase{-2, nullptr}),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
        const int status = info.param.status;
        // GoogleTest allows only letters, digits and underscores in these names, so the sign is
        // spelled out: -1 becomes "minus1" and 42 becomes "code42".
        return status < 0 ? "minus" + std::to_string(-status) : "code" + std::to_string(status);
    });

TEST(StatusReport, TheProcessWideEntryReportsToTheInstalledSink)
{
    RecordingSink sink;
    VexaInitUtils::SetSink(&sink);
    VexaInitUtils::processStatus(41);
    // The installed pointer refers to a local, so it is withdrawn before the sink goes out of
    // scope; the recorded values stay readable until then.
    VexaInitUtils::SetSink(nullptr);
    EXPECT_EQ(sink.reported.shown, QStringLiteral("Render check failed"));
}
