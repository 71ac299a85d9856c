/*
 * Checks one row of the settings list: the texts and icon it fills in for its kind, the proxy
 * description that follows the stored setting, and its look under the pointer. Hovering is
 * simulated by sending events straight to the row, which handles them before sendEvent() returns,
 * so each look can be read at once.
 */
#include "screens/settings/items/VexaSettingsItem.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const velmoratest::SandboxHome g_home;

TEST(VexaSettingsItem, EveryKindFillsItsTextsAndIcon)
{
    // Walks the enumeration by number, so a kind is covered only if its value lies between these
    // two.
    for (int kind = AccountDetails; kind <= RemoveAccount; ++kind) {
        SCOPED_TRACE(kind);
        VexaSettingsItem row(kind);
        EXPECT_EQ(row.Kind(), kind);
        EXPECT_FALSE(row.Form().lblTitle->text().isEmpty());
        EXPECT_FALSE(row.Form().lblDescription->text().isEmpty());
        EXPECT_FALSE(row.Form().btnAction->text().isEmpty());
        // ReturnByValue selects the overload that returns a QPixmap instead of a pointer; an icon
        // that failed to load would be null.
        EXPECT_FALSE(row.Form().lblIcon->pixmap(Qt::ReturnByValue).isNull());
    }
    VexaSettingsItem folders(DataFolders);
    EXPECT_EQ(folders.Form().lblTitle->text(), QStringLiteral("Data folders"));
    EXPECT_EQ(folders.Form().btnAction->text(), QStringLiteral("Change folders"));
}

// The screen's proxy dialog runs first on the click; the row then shows the
// type just stored without reopening the screen.
TEST(VexaSettingsItem, TheProxyRowFollowsTheStoredType)
{
    VexaSettingsItem row(ProxySettings);
    EXPECT_EQ(row.Form().lblDescription->text(), TranslatorMessage::Tr(QStringLiteral("#ProxyTurnedOff")));
    int actions = 0;
    // Stores the type while the signal is being delivered, as a dialog opened by the screen would.
    // The row must therefore read the setting after emitting; reading it before would still show
    // the proxy as off.
    QObject::connect(&row, &VexaSettingsItem::SignalAction, [&actions] {
        ++actions;
        UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 1);
    });
    row.Form().btnAction->click();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(row.Form().lblDescription->text(), TranslatorMessage::Tr(QStringLiteral("#ProxyTurnedOn")));
    // The settings outlive this test, so the value 1 is not left behind for others in the same
    // process.
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
}

TEST(VexaSettingsItem, HoverLooksAndIdleLookAgain)
{
    VexaSettingsItem row(LockedFiles);
    // Taken before the first hover, as the reference the button has to return to.
    const QString idle = row.Form().btnAction->styleSheet();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_EQ(row.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(row.styleSheet().contains(QStringLiteral("rgb(241, 242, 242)")));
    EXPECT_TRUE(row.Form().btnAction->styleSheet().contains(QStringLiteral("background-color: black")));
    for (QEvent::Type type : {QEvent::Leave, QEvent::WindowDeactivate}) {
        // Hovered anew on each pass; otherwise the second event would find the row already idle
        // and prove nothing.
        QCoreApplication::sendEvent(&row, &enter);
        QEvent away(type);
        QCoreApplication::sendEvent(&row, &away);
        EXPECT_EQ(row.cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(row.styleSheet().isEmpty());
        EXPECT_EQ(row.Form().btnAction->styleSheet(), idle);
    }
    QCoreApplication::sendEvent(&row, &enter);
    // Changing the language under the pointer also drops the hover look, without a leave event.
    row.Retranslate();
    EXPECT_TRUE(row.styleSheet().isEmpty());
}

} // namespace
