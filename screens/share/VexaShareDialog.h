#pragma once

#include "screens/share/SharingData.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Asks for the title and text of a post to Facebook, Twitter or Sketchfab
// and hands them on as one record. It publishes nothing; it only keeps the
// texts within the network's limits while they are typed.
class VexaShareDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    enum Network
    {
        Facebook = 0,
        Twitter = 1,
        Sketchfab = 2,
    };

    explicit VexaShareDialog(QWidget* parent = nullptr);

    // Header, default texts, hidden sections and limits of the network.
    void Configure(int network);
    void ApplyStyle() override;

    int CurrentNetwork() const { return m_network; }

signals:
    // Emitted before the dialog accepts, so a queued receiver gets the
    // record after the dialog is gone.
    void shareClick(SharingData data);

public slots:
    void onCancelClick();
    void onShareClick();
    void onDescrChanged();
    void onTitleChanged();

private:
    QWidget* BuildForm();
    static void Limit(QPlainTextEdit* edit, int limit);

    int m_network = Facebook;
    int m_descriptionLimit = 0;
    int m_titleLimit = 0;

    QLabel* m_lblTitle = nullptr;
    QWidget* m_wgtPostTitle = nullptr;
    QWidget* m_wgtSfAccount = nullptr;
    QPlainTextEdit* m_txtTitle = nullptr;
    QPlainTextEdit* m_txtDescr = nullptr;
    QPlainTextEdit* m_txtApiToken = nullptr;
    QPushButton* m_btnShare = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
