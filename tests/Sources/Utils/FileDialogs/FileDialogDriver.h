#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;
class QLineEdit;

namespace velmoratest {

// Plays the operator for the modal file dialogs of a test: the first Qt file
// dialog that shows gets the action (which must close it). Message boxes that
// show on the way are recorded and closed, and a dialog left open for long is
// rejected, so a wrong path fails the test instead of hanging it.
class FileDialogDriver : public QObject
{
public:
    using Action = std::function<void(QFileDialog&)>;

    explicit FileDialogDriver(Action action);

    bool Acted() const { return m_acted; }
    QStringList UnexpectedWindows() const { return m_unexpected; }

    // The dialog's file-name field.
    static QLineEdit* NameField(QFileDialog& dialog);
    // Types the text into the name field and accepts.
    static void TypeAndAccept(QFileDialog& dialog, const QString& text);

private:
    void Poll();

    Action m_action;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_acted = false;
    QStringList m_unexpected;
};

} // namespace velmoratest
