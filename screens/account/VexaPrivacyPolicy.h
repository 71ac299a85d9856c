#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;

// Asks for the privacy policy and then the terms of service, one after the
// other; only accepting both accepts the dialog.
class VexaPrivacyPolicy : public IVexaDialogWidget
{
    Q_OBJECT
public:
    enum Document { PrivacyPolicy = 0, TermsOfService = 1 };

    explicit VexaPrivacyPolicy(QWidget* parent = nullptr);
    ~VexaPrivacyPolicy() override;

    int Exec();
    void ShowDocument(int document);
    int CurrentDocument() const { return m_document; }

    QLabel* TitleLabel() const { return m_title; }
    QTextBrowser* Browser() const { return m_browser; }
    QPushButton* AcceptButton() const { return m_accept; }
    QPushButton* DontAcceptButton() const { return m_dontAccept; }

public slots:
    void onAcceptClick();
    void onDontAcceptClick();

private:
    void BuildForm();

    QFrame* m_main = nullptr;
    QLabel* m_title = nullptr;
    QTextBrowser* m_browser = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_dontAccept = nullptr;
    int m_document = PrivacyPolicy;
};
