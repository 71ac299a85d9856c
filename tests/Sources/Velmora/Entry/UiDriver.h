#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Plays the user for a whole run of the program inside the test process:
// answers every message box with its first button (or the second where the
// test says so), leaves the sign-in
// dialog through "Skip and work offline", accepts the data-folders dialog,
// and once the main window shows, notes what it sees and runs the test's
// action (by default: sends the process SIGTERM). Installed before the
// program makes its application object; lives as long as the test.
struct UiRecord
{
    QStringList messages;       // texts of the message boxes, in order
    QStringList dialogs;        // object names of the other dialogs shown
    QString mainWindowTitle;    // empty when the main window never showed
    bool temporaryFolderExisted = false;
    // The application name and the keys asked for by TranslateDuringRun,
    // translated when the program's first window showed (the language is
    // the program's then, not the test's afterwards).
    QString applicationName;
    QMap<QString, QString> translations;
    // "<window object name>: <text>" of every label and button each window
    // showed when it appeared, in order.
    QStringList shownTexts;
    // "<window object name>: <title>" of every window that appeared, boxes
    // and the progress window included: a window manager shows them.
    QStringList windowTitles;
};

class UiDriver
{
public:
    // onMainWindow runs on the GUI thread when the main window has shown;
    // empty: raise SIGTERM.
    explicit UiDriver(std::function<void()> onMainWindow = {});
    ~UiDriver();

    const UiRecord& Record() const;
    // Replaces the action given at construction.
    void OnMainWindow(std::function<void()> onMainWindow);
    // How the data-folders dialog is answered, one entry per showing (true:
    // accept); once the list is used up, every further showing is accepted.
    void SetDataFoldersAnswers(const QList<bool>& answers);
    // Message-context keys to translate while the program runs.
    void TranslateDuringRun(const QStringList& keys);
    // Called with every window the driver answers (boxes, sign-in, data
    // folders) once the window is on the screen, before it is answered.
    void ShootWindowsBeforeAnswering(std::function<void(QWidget*)> shot);
    // Called with every window as it appears, once its texts are noted; a
    // handler that answers the window itself returns true and the driver
    // leaves that window alone.
    void HandleWindows(std::function<bool(QWidget*)> handler);
    // Boxes whose text this answers true for are answered with their second
    // button (no, cancel); every other box with its first.
    void AnswerWithSecondButton(std::function<bool(const QString& text)> second);
};
