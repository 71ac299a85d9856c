// The program's own sink: the log hub, the error-event client and a styled
// message box with the application's title.
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/MessageBoxObservers.h"
#include "tests/support/QtPrinters.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Outlives the test together with the registered listener, so the test clears it before acting;
// otherwise lines logged earlier could satisfy the checks.
QStringList g_lines;

void OnLine(const QString& text, bool error)
{
    // Folds the flag into the text: ("x", true) is stored as "ERROR x" and ("x", false) as "x".
    g_lines.append(error ? QStringLiteral("ERROR ") + text : text);
}

class Answerer : public IMessageBoxObserver
{
public:
    QStringList texts;
    void OnMessageBox(QObject* firstButton, QObject*, QString text) override
    {
        texts.append(text);
        // Queued, so the click arrives from an event loop after this observer has returned, not in
        // the middle of the notification.
        QMetaObject::invokeMethod(firstButton, "click", Qt::QueuedConnection);
    }
};

} // namespace

TEST(ProgramSink, ShowsTheTranslatedKeyLogsItAsAnOrdinaryLine)
{
    static bool registered = false;
    // Keeps a repeated run in the same process from adding OnLine again.
    if (!registered) {
        LogHub::AddLogListener(OnLine);
        registered = true;
    }
    g_lines.clear();
    auto answerer = std::make_shared<Answerer>();
    MessageBoxObservers().Add(answerer);
    VexaInitUtils::processStatus(42);
    VexaInitUtils::processStatus(30); // no key: nothing at all
    MessageBoxObservers().Remove(answerer);

    // Comparing the whole list also shows that status 30 opened no box.
    EXPECT_EQ(answerer->texts, QStringList{QStringLiteral("Image Processing Library check failed")});
    EXPECT_TRUE(g_lines.contains(QStringLiteral("Image Processing Library check failed")));
    EXPECT_FALSE(g_lines.contains(QStringLiteral("ERROR Image Processing Library check failed")));
}
