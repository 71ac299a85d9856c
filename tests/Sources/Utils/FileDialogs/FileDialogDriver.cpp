/*
 * Drives modal file dialogs from a timer, which keeps firing while a dialog runs its own event
 * loop and blocks the test. Each tick looks through the visible top-level windows, hands the first
 * file dialog to the action and closes other dialogs after noting them.
 */
#include "tests/Sources/Utils/FileDialogs/FileDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

namespace velmoratest {

namespace {
const int kPollMs = 10;
const int kGiveUpTicks = 1500; // 15 s
} // namespace

FileDialogDriver::FileDialogDriver(Action action)
    : m_action(std::move(action))
{
    connect(&m_timer, &QTimer::timeout, this, &FileDialogDriver::Poll);
    m_timer.start(kPollMs);
}

QLineEdit* FileDialogDriver::NameField(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void FileDialogDriver::TypeAndAccept(QFileDialog& dialog, const QString& text)
{
    NameField(dialog)->setText(text);
    // Through QDialog: the file dialog checks the name as for a press of Open.
    static_cast<QDialog&>(dialog).accept();
}

void FileDialogDriver::Poll()
{
    ++m_ticks;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        auto* fileDialog = qobject_cast<QFileDialog*>(window);
        if (fileDialog && !m_acted) {
            // Set before the action runs, so a tick that arrives during the action cannot start it
            // a second time.
            m_acted = true;
            m_action(*fileDialog);
            return;
        }
        if (auto* other = qobject_cast<QDialog*>(window)) {
            // A file dialog already acted on may still be closing, so it is left alone until the
            // tick limit. Ticks count from the driver's construction, not from the dialog's
            // opening.
            if (fileDialog && m_ticks < kGiveUpTicks)
                continue;
            m_unexpected << window->metaObject()->className() + QStringLiteral(": ") + window->windowTitle();
            other->reject();
        }
    }
}

} // namespace velmoratest
