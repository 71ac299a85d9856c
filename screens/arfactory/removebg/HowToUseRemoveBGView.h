#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;

// What the background-removal service is, with a link to its terms. In
// info mode the operator only acknowledges it ("Ok"); in consent mode the
// operator agrees or cancels and may ask not to see it again. exec accepts
// for "Ok" and "Agree", rejects for "Cancel", Esc and the close button.
class HowToUseRemoveBGView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    HowToUseRemoveBGView(QWidget* parent, bool infoMode);
    ~HowToUseRemoveBGView() override;

    void SetTermsLink(const QString& link);
    bool IsDontShowAgainChecked() const;
    bool IsInfoMode() const { return m_infoMode; }

    void ApplyStyle() override;

    QLabel* TitleLabel() const { return m_title; }
    QTextBrowser* ManualText() const { return m_manual; }
    QCheckBox* DontShowAgainBox() const { return m_dontShowAgain; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* AgreeButton() const { return m_agree; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void BuildForm();
    void BuildText();

    QString m_termsLink;
    const bool m_infoMode;
    QFrame* m_view = nullptr;
    QLabel* m_title = nullptr;
    QTextBrowser* m_manual = nullptr;
    QFrame* m_buttons = nullptr;
    QCheckBox* m_dontShowAgain = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_agree = nullptr;
    QPushButton* m_cancel = nullptr;
};
