// No screen is a trap: every view mode the real main window opens either
// offers a way back on its tool bar that leaves it, or is left by the
// window's own navigation. And every tool-bar button the form shows is
// wired to something.
#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "screens/account/SignInGate.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMetaMethod>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// The window is laid out for a real screen (the test command's X server is
// 1920 x 1080); the offscreen platform's 800 x 600 would push tool-bar
// buttons off the window. Chosen before the test main makes the application.
const bool g_onX = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// The tool-bar buttons that lead back from a screen.
const char* const kBackButtons[] = {
    "btnBackSelfie", "btnBackFromFusion", "btnCancelTurntable", "btnBackFromMF", "btnBackFromVideoPlayer",
    "btnBackSM", "btnBackFromSC", "btnTurntableCutBack", "btnBackFromCameraCalibration", "btnBackFromTTHead",
    "btnBackFromOrder", "btnBackBatch", "btnBackCrop", "btnBackSV", "btnBackEditor", "btnBack",
    "btnBackVideoShift"};

QStringList g_lines;
void OnLine(const QString& text, bool)
{
    g_lines.append(text);
}

// Screens may open their own dialogs on the way (a file dialog, a device
// question); each is closed as it appears, as a user would.
class ModalCloser
{
public:
    ModalCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

class ModeBackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!g_onX)
            GTEST_SKIP() << "needs the X server of the test command (DISPLAY)";
        static const bool listening = [] {
            LogHub::AddLogListener(OnLine);
            return true;
        }();
        (void)listening;
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        Settings::General().MultiCameraMode = false;
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        m_window = std::make_unique<Revidovuz>(m_storage);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->Ready();
        m_ui = m_window->Ui();
    }
    void TearDown() override
    {
        if (!m_window)
            return;
        QApplication::processEvents();
        m_window->Clear();
        m_window.reset();
        ModeHistory::Global().Reset();
    }

    QAbstractButton* ShownBackButton() const
    {
        // Screens have back buttons of their own inside their pages (the
        // share panel's); the way out of a mode is on the tool bars.
        for (QWidget* bar : {m_ui->leftToolBar, m_ui->rightToolBar}) {
            for (const char* name : kBackButtons) {
                auto* button = bar->findChild<QAbstractButton*>(QLatin1String(name));
                if (button && button->isVisible() && button->isEnabled())
                    return button;
            }
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<Revidovuz> m_window;
    RevidovuzClass* m_ui = nullptr;
};

// Whether any signal of the button (QAbstractButton's own or a subclass's,
// as a toggle's) has a receiver.
bool IsWired(QAbstractButton* button)
{
    struct Peek : QAbstractButton
    {
        using QAbstractButton::receivers;
    };
    auto* peek = static_cast<Peek*>(button);
    const QMetaObject* meta = button->metaObject();
    for (int i = QAbstractButton::staticMetaObject.methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + method.methodSignature();
        if (peek->receivers(signal.constData()) > 0)
            return true;
    }
    // A check button of an exclusive group acts through its group.
    return button->group() != nullptr;
}

TEST_F(ModeBackTest, EveryModeThatShowsABackLeavesThroughIt)
{
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    const ModalCloser closer;
    const int home = GetHomeViewModeId();
    std::set<int> opened;
    for (int id = 1; id < 64; ++id) {
        if (id == home || !GetViewModeManager()->ModeForViewModeId(id))
            continue;
        SCOPED_TRACE("view mode " + std::to_string(id));
        SwitchViewMode(home);
        QApplication::processEvents();
        // Some screens hand the home request on to the studio's start page.
        const int start = GetCurrentViewModeId();
        ASSERT_TRUE(start == home || start == Revidovuz::kHomeViewMode)
            << start << " after view mode " << (opened.empty() ? 0 : *opened.rbegin());
        if (id == start)
            continue;
        SwitchViewMode(id);
        QApplication::processEvents();
        if (GetCurrentViewModeId() != id)
            continue; // it needs a device, a session or data to open
        opened.insert(id);
        QAbstractButton* back = ShownBackButton();
        if (!back)
            continue;
        SCOPED_TRACE(back->objectName().toStdString());
        // On a small screen the tool bar scrolls, as the user would.
        m_ui->leftScroll->ensureWidgetVisible(back);
        QApplication::processEvents();
        const QPoint centre = back->mapTo(m_window.get(), back->rect().center());
        ASSERT_TRUE(m_window->rect().contains(centre)) << "Back lies outside the window: " << centre.x() << "," << centre.y() << " in " << m_window->width() << "x" << m_window->height() << " scroll " << m_ui->leftScroll->geometry().height() << " bar " << m_ui->leftToolBar->height();
        QSignalSpy clicked(back, &QAbstractButton::clicked);
        g_lines.clear();
        // A leave question is answered the way that leaves.
        boxes.reset();
        boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
        EXPECT_EQ(clicked.count(), 1) << "the press did not reach Back";
        std::string asked;
        const std::vector<QString> texts = boxes->Texts();
        for (const QString& text : texts)
            asked += " \"" + text.toStdString() + "\"";
        EXPECT_NE(GetCurrentViewModeId(), id) << "Back left the user in the screen; boxes:" << asked << "\n"
                                              << g_lines.join(QLatin1Char('\n')).toStdString();
        boxes.reset();
        boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    }
    // The batch screen is among those that open without data.
    EXPECT_TRUE(opened.count(37));
}

TEST_F(ModeBackTest, EveryShownToolBarButtonIsWired)
{
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    const ModalCloser closer;
    const int home = GetHomeViewModeId();
    std::set<std::string> unwired;
    for (int id = 0; id < 64; ++id) {
        if (id != home && !GetViewModeManager()->ModeForViewModeId(id))
            continue;
        SwitchViewMode(home);
        SwitchViewMode(id);
        QApplication::processEvents();
        for (QWidget* bar : {m_ui->leftToolBar, m_ui->rightToolBar}) {
            for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled() && !IsWired(button))
                    unwired.insert(button->objectName().toStdString() + " (view mode " +
                                   std::to_string(GetCurrentViewModeId()) + ")");
            }
        }
    }
    for (const std::string& name : unwired)
        ADD_FAILURE() << "shown but wired to nothing: " << name;
}

} // namespace
