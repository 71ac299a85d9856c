#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QCloseEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

// A modal window with the current item's and the whole run's progress and
// one Cancel button. Its owner drives it only through the window's own
// signals, so any thread may report; the window answers with CancelSignal.
// It never closes itself: the close button asks for a cancel (while Cancel
// is enabled) and Escape is swallowed.
class VexaUploadProgress : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaUploadProgress(QWidget* parent = nullptr);

    // White panel and light panel, the progress-bar look in white text; both
    // bars back at 0.
    void ApplyStyle() override;
    // Stays where its owner put it.
    void CenterOnScreen() override;

    int CurrentProgress() const;
    int TotalProgress() const;

    QLabel* CurrentLabel() const { return m_lblCurrent; }
    QLabel* TotalLabel() const { return m_lblTotal; }
    QPushButton* CancelButton() const { return m_btnCancel; }

signals:
    void CancelSignal();
    void SignalSetProgress(int current, int total);
    void SignalSetCurrentProgress(int progress);
    void SignalSetTotalProgress(int progress);
    void SignalSetTitle(QString curTitle, QString totalTitle);
    void SignalSetButtonText(QString text);
    void SignalSetEnableCancel(bool enable);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFrame* BuildForm();
    void SetProgressImpl(int current, int total);
    void SetCurrentProgressImpl(int progress);
    void SetTotalProgressImpl(int progress);
    void SetTitleImpl(const QString& curTitle, const QString& totalTitle);
    void SetButtonTextImpl(const QString& text);
    void SetEnableCancelImpl(bool enable);

    QFrame* m_frUp = nullptr;
    QFrame* m_frButtons = nullptr;
    QLabel* m_lblCurrent = nullptr;
    QProgressBar* m_progressCurrent = nullptr;
    QLabel* m_lblTotal = nullptr;
    QProgressBar* m_progressTotal = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
