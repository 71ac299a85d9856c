#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QLabel;
class QPushButton;

// Offers the two networks a 3D View video may go to; the button pressed
// accepts the dialog with its network as the choice.
class ChooseSocialNetwork : public IVexaDialogWidget
{
    Q_OBJECT
public:
    enum Choice
    {
        Instagram = 0,
        Facebook = 1,
    };

    explicit ChooseSocialNetwork(QWidget* parent = nullptr);

    // Meaningful only after acceptance.
    int GetChoice() const { return choice; }

    void ApplyStyle() override;

    QPushButton* InstagramButton() const { return m_btnInstagram; }
    QPushButton* FacebookButton() const { return m_btnFacebook; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnInstagramShare();
    void OnFacebookShare();

private:
    QWidget* BuildForm();

    int choice = Instagram;
    QPushButton* m_btnInstagram = nullptr;
    QPushButton* m_btnFacebook = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_lblInstagramDetails = nullptr;
    QLabel* m_lblFacebookDetails = nullptr;
};
