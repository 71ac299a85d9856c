#pragma once

#include "Sources/Utils/GuiLog/IProgressObserver.h"
#include "Sources/Utils/Observers/ThreadSafeObserver.h"

#include <QObject>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QTextEdit;

// Mirrors the log hub into the GUI. Any thread reports lines and progress
// through the hub; they are queued here under short locks and shown on the
// GUI thread: each line goes to every registered log view (a line flagged as
// an error also in a stay-on-top "ERROR" box), the latest progress to every
// registered bar, label and progress observer. Workers never touch widgets
// and never wait for a box.
//
// Registered widgets are not owned and must be removed before they are
// destroyed. Lines logged before the instance exists never reach it.
class LogManager : public QObject
{
    Q_OBJECT

public:
    // The process-wide instance, made on first use on the GUI thread's side.
    static LogManager* Instance();

    // Log-hub listeners; any thread.
    static void OnLogLine(const QString& text, bool error);
    static void OnProgress(float fraction, const char* label);

    void AddLogView(QTextEdit* view);
    void RemoveLogView(QTextEdit* view);
    void AddProgressWidgets(QProgressBar* bar, QLabel* label);
    void RemoveProgressWidgets(QProgressBar* bar, QLabel* label);
    void AddProgressObserver(const std::shared_ptr<vutil::IProgressObserver<int>>& observer);
    void RemoveProgressObserver(const std::shared_ptr<vutil::IProgressObserver<int>>& observer);

    // The percent of a progress fraction: truncated toward zero, clamped to
    // 0..100; NaN gives 0.
    static int ProgressPercent(float fraction);
    // The label text of a progress report: the translated label without a
    // trailing "...", then "... ", the percent and "%"; empty for an empty
    // label; two blanks appended in both cases.
    static QString ProgressLabelText(const QString& label, int percent);
    // What the error box of a line flagged as an error shows: the line
    // translated, without a leading level word ("ERROR: ").
    static QString ErrorBoxText(const QString& line);

signals:
    void TextValueChanged();
    void ProgressValueChanged();

public slots:
    // Shows the oldest queued line.
    void UpdateText();
    // Shows the latest progress.
    void UpdateProgress();

private:
    LogManager();
    ~LogManager() override;

    vutil::ThreadSafeObserver<vutil::IProgressObserver<int>> m_observers;
};

// Appends count blanks to the text.
void AppendSpaces(QString& text, int count);
