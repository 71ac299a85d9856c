/*
 * Diverts Qt messages that contain "Could not parse" into a mutex-guarded list and passes the rest
 * to the handler that was installed before. A StyleSheetWarnings object installs the diversion and
 * its destructor puts the old handler back; Take hands over the collected lines and empties the
 * list. The built-in defaults are loaded before the first test runs.
 */
#include "tests/widgets/support/WidgetTestSupport.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace velmoratest {
namespace {

QMutex g_mutex;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("Could not parse"))) {
        QMutexLocker lock(&g_mutex);
        g_warnings << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

// The style texts read the Sizes group, which start-up fills from the
// built-in defaults.
class BuiltInSizes : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_EQ(Settings::Sizes().NormalTextPx, 13);
    }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
const ::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new BuiltInSizes);

} // namespace

StyleSheetWarnings::StyleSheetWarnings()
{
    // Drops lines left from an earlier scope, so this one starts empty.
    Take();
    g_previous = qInstallMessageHandler(Collect);
}

StyleSheetWarnings::~StyleSheetWarnings()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList StyleSheetWarnings::Take()
{
    QMutexLocker lock(&g_mutex);
    QStringList taken;
    taken.swap(g_warnings);
    return taken;
}

QColor PixelOf(QWidget* widget, const QPoint& point)
{
    return widget->grab().toImage().pixelColor(point);
}

} // namespace velmoratest
