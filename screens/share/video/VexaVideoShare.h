#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks the title, description, playback duration and logo choice of a
// Facebook video post. The line edits keep the texts within Facebook's
// limits; Ok accepts whatever was typed.
class VexaVideoShare : public IVexaDialogWidget
{
    Q_OBJECT
public:
    // A duration of 0 or less keeps the default of 12 s.
    VexaVideoShare(const QString& title, const QString& description, int duration, QWidget* parent = nullptr);

    QString GetTitle() const;
    QString GetDescription() const;
    int GetDuration() const;
    bool IsLogoChecked() const;

    void ApplyStyle() override;

    QLineEdit* TitleEdit() const { return m_txtTitle; }
    QLineEdit* DescriptionEdit() const { return m_txtDescription; }
    QSpinBox* DurationSpin() const { return m_spinDuration; }
    QCheckBox* LogoCheck() const { return m_chbAddLogo; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnOkClicked();

private:
    QFrame* BuildForm();

    int titleMaxLength = 40;
    int descriptionMaxLength = 300;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLabel* m_lblDuration = nullptr;
    QLineEdit* m_txtTitle = nullptr;
    QLineEdit* m_txtDescription = nullptr;
    QSpinBox* m_spinDuration = nullptr;
    QCheckBox* m_chbAddLogo = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
