#pragma once

#include <QDialog>

#include <cstddef>
#include <memory>

class HologramInteractor;
class IHologramInteractorDelegate;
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
// "Export frames" and "Import edited frames" run the hologram interactor:
// the session's masked frames out as a ZIP of numbered PNGs, and edited
// ones back in as the session's masks.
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

    // Both start a job and return at once; false when none started. The
    // outcome shows in CheckText once the signal comes.
    bool ExportFrames(const QString& zipPath);
    bool ImportEditedFrames(const QString& zipPath);

signals:
    void CheckFinished();
    void ExportFinished(bool ok);
    void ImportFinished(bool ok);

private:
    void OnCheckClicked();
    void ShowCheckResult(const InputFilesCheckResult& result);
    void OnExportClicked();
    void OnImportClicked();
    void OnInteractorReport(int kind, bool ok);
    void SetJobButtonsEnabled();

    QPlainTextEdit* m_text;
    QPlainTextEdit* m_checkText;
    QPushButton* m_check;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<IInputFilesChecker> m_checker;
    QPushButton* m_export;
    QPushButton* m_import;
    std::shared_ptr<IHologramInteractorDelegate> m_delegate;
    std::unique_ptr<HologramInteractor> m_interactor; // after the delegate: joined first
};
