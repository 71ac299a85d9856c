#pragma once

#include "screens/share/embed/PlayerSettingsDocument.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QSize>
#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class ToggleButton;

// The embed code of one cloud model with its web player's options. Every
// change of an option goes into the model's settings document and the code
// is written anew at once; "Copy code" puts it on the clipboard. Nothing
// goes back to the cloud. One reply per dialog; GUI thread, modal.
class VexaEmbedCode : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaEmbedCode(QWidget* parent = nullptr);

    // Sets the four field labels; the window keeps its own title.
    void SetDefaultTitle() override;
    void ApplyStyle() override;

    // The cloud's reply text; false when it does not parse (see GetError).
    bool LoadReply(const QString& reply);
    QString GetError() const;

    // Show the document in one layout and run modally until closed.
    void OpenFull();
    void OpenWithoutZoom();
    void OpenMinimal();

    // The steps of the Open operations before the modal run, for callers
    // that show the dialog themselves.
    void PrepareFull();
    void PrepareWithoutZoom();
    void PrepareMinimal();

    static QSize FullSize() { return QSize(880, 886); }
    static QSize CompactSize() { return QSize(880, 686); }

public slots:
    void OnParamChanged();
    void OnCloseBtnClicked();
    void OnShowLogoClicked();
    void OnHideFullscreenClicked();
    void OnCopyClicked();
    void OnAutoRotateClicked();
    void OnMoreAutoRotateClicked();
    void OnEnableZoomClicked();
    void OnZoomQualityIndexChanged(int index);
    void OnAutoRotateBtnClicked();
    void OnZoomBtnClicked();
    void OnSettingsBtnClicked();
    void OnEnableURLClicked();
    void OnHideHintsClicked();
    void OnARClicked();
    void CheckHeight();
    void CheckWidth();
    void CheckURL();

private:
    QWidget* BuildForm();
    QWidget* BuildSizeFields(QWidget* parent);
    QWidget* BuildOptions(QWidget* parent);
    void Connect();
    void ShowDocument();
    void LoadRotationSettings();
    void ShowCode();
    void UpdateSettingsBtn();
    void Prepare(const QSize& size);

    PlayerSettingsDocument m_document;
    float m_turnAroundTime = 10.0f;
    float m_lagTime = 2.0f;
    int m_direction = 1;

    QFrame* m_frMain = nullptr;
    QFrame* m_frView = nullptr;
    QFrame* m_frBtns = nullptr;
    QLabel* m_lblGetEmbedCode = nullptr;
    QPlainTextEdit* m_txtEmbed = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QLabel* m_lblWidth = nullptr;
    QLabel* m_lblHeight = nullptr;
    QLabel* m_lblHPadding = nullptr;
    QLabel* m_lblVPadding = nullptr;
    QLabel* m_notes[4] = {};
    QLineEdit* m_txtWidth = nullptr;
    QLineEdit* m_txtHeight = nullptr;
    QLineEdit* m_txtHPadding = nullptr;
    QLineEdit* m_txtVPadding = nullptr;
    ToggleButton* m_tglAutorun = nullptr;
    ToggleButton* m_tglEnableZoom = nullptr;
    ToggleButton* m_tglShowLogo = nullptr;
    ToggleButton* m_tglCloseBtn = nullptr;
    QWidget* m_wgtEnableZoom = nullptr;
    QGroupBox* m_group = nullptr;
    QVBoxLayout* m_groupLeft = nullptr;
    QWidget* m_wgtAutoRotate = nullptr;
    ToggleButton* m_tglAutoRotate = nullptr;
    QPushButton* m_btnAutoRotateOptions = nullptr;
    QWidget* m_wgtAutoRotateBtn = nullptr;
    ToggleButton* m_tglAutoRotateBtn = nullptr;
    ToggleButton* m_tglHideHints = nullptr;
    QLabel* m_lblZoomQuality = nullptr;
    QComboBox* m_cmbZoomQuality = nullptr;
    ToggleButton* m_tglInPlayerLink = nullptr;
    QLineEdit* m_txtInPlayerLink = nullptr;
    QWidget* m_wgtHideFullScreen = nullptr;
    ToggleButton* m_tglHideFullScreen = nullptr;
    QWidget* m_wgtSettingsBtn = nullptr;
    ToggleButton* m_tglSettingsBtn = nullptr;
    QWidget* m_wgtZoomBtn = nullptr;
    ToggleButton* m_tglZoomBtn = nullptr;
    QWidget* m_wgtAR = nullptr;
    ToggleButton* m_tglAR = nullptr;
    QPushButton* m_btnClose = nullptr;
};
