#pragma once

#include <QDialog>

#include <cstddef>
#include <memory>

class IInputFilesChecker;
class QPlainTextEdit;
class QPushButton;
struct InputFilesCheckResult;

namespace orbsession {
class Photo3DSessionHandler;
}

// Shows the AR data of a 3D View session for checking what the AR factory
// stored: dimensions, placement, scaling, mask use and boundary, and the
// auto-rotation, and the stored text. Read only; the dialog's own Close
// ends it. "Check edited frames" runs the AR factory's input check over a
// ZIP archive of edited frames against the session, off the GUI thread.
class ARFactoryDebugDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ARFactoryDebugDialog(QWidget* parent = nullptr);
    ~ARFactoryDebugDialog() override;

    void SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session);
    QString Text() const;

    // Checks the archive for frameCount frames named after prefix; the
    // outcome shows in CheckText once CheckFinished is emitted. False when
    // there are no frames to check against.
    bool CheckEditedFrames(const QString& archivePath, std::size_t frameCount, const QString& prefix);
    QString CheckText() const;
    QPushButton* CheckButton() const { return m_check; }

signals:
    void CheckFinished();

private:
    void OnCheckClicked();
    void ShowCheckResult(const InputFilesCheckResult& result);

    QPlainTextEdit* m_text;
    QPlainTextEdit* m_checkText;
    QPushButton* m_check;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<IInputFilesChecker> m_checker;
};
