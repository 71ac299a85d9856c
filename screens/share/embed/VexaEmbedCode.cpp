/*
 * Shows the embed snippet of a cloud model next to controls for its parameters and rewrites the
 * snippet when they change. LoadReply must succeed first; one of the Open methods then resets the
 * document, copies its values into the controls, hides what the layout leaves out and runs the
 * dialog. From then on a control's slot adjusts the switches that depend on it, OnParamChanged
 * writes the controls into the document, and ShowCode replaces the text. Turn-around time, lag
 * time and direction have no control here and live in three members that AutoRotateOptions edits.
 */
#include "screens/share/embed/VexaEmbedCode.h"

#include "screens/share/embed/AutoRotateOptions.h"
#include "screens/share/embed/EmbedIcons.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/StyleAppliers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaEmbedCode";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A label and its switch in one row.
QWidget* SwitchRow(const QString& rowName, const QString& labelName, const QString& text,
                   const QString& switchName, ToggleButton*& toggle, QWidget* parent)
{
    // The row belongs to the parent and holds both label and switch, so hiding it hides both. The
    // switch comes back through `toggle`, for the slots to read.
    auto* row = new QWidget(parent);
    row->setObjectName(rowName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, row);
    label->setObjectName(labelName);
    toggle = new ToggleButton(row);
    toggle->setObjectName(switchName);
    layout->addWidget(label, 1);
    layout->addWidget(toggle);
    return row;
}

QString BoldRichText(const QString& text)
{
    // Escaped first, so a translated text with an ampersand or angle bracket is shown as text and
    // not read as markup.
    return QStringLiteral("<html><head/><body><p><span style=\" font-weight:600;\">%1</span></p></body></html>")
        .arg(text.toHtmlEscaped());
}

} // namespace

VexaEmbedCode::VexaEmbedCode(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("VexaEmbedCodeDialog"));
    setWindowTitle(Tr("Embed code"));
    // The order matters: the items need the combo box BuildForm makes, and they must be in before
    // Connect. Adding the first item moves the index from -1 to 0, which would otherwise run
    // OnParamChanged on an empty document.
    QWidget* form = BuildForm();
    m_cmbZoomQuality->addItem(QStringLiteral("SD"));
    m_cmbZoomQuality->addItem(QStringLiteral("HD"));
    m_cmbZoomQuality->setCurrentIndex(0);
    SetContent(form);
    SetPreferredSize(FullSize());
    Connect();
}

// Puts the view with code, size fields and options above a button bar. The view alone has a
// stretch, so extra height goes to it and the bar keeps its own.
QWidget* VexaEmbedCode::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_frMain = new QFrame(this);
    m_frMain->setObjectName(QStringLiteral("frMain"));
    dialogLayout->addWidget(m_frMain);
    auto* main = new QVBoxLayout(m_frMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    m_frView = new QFrame(m_frMain);
    m_frView->setObjectName(QStringLiteral("frView"));
    auto* view = new QGridLayout(m_frView);
    view->setContentsMargins(30, 20, 30, 30);
    view->setHorizontalSpacing(20);
    view->setVerticalSpacing(15);

    m_lblGetEmbedCode = new QLabel(Tr("Get embed code"), m_frView);
    m_lblGetEmbedCode->setObjectName(QStringLiteral("lblGetEmbedCode"));
    SetBoldFont(m_lblGetEmbedCode);
    view->addWidget(m_lblGetEmbedCode, 0, 0, 1, 2);

    // Left editable: a user's change to the text is copied by OnCopyClicked but lost at the next
    // ShowCode.
    m_txtEmbed = new QPlainTextEdit(m_frView);
    m_txtEmbed->setObjectName(QStringLiteral("txtEmbed"));
    m_txtEmbed->setMinimumHeight(117);
    m_txtEmbed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view->addWidget(m_txtEmbed, 1, 0, 1, 2);

    m_btnCopy = new QPushButton(Tr("Copy code"), m_frView);
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    // No push button of this dialog is default or auto-default, so Enter in a field ends the
    // editing and neither copies nor closes.
    m_btnCopy->setAutoDefault(false);
    m_btnCopy->setIcon(QIcon(LoadSvgPixmap(embedicons::CopyIcon(), QSize(26, 22))));
    m_btnCopy->setIconSize(QSize(26, 22));
    view->addWidget(m_btnCopy, 2, 1, Qt::AlignRight);

    view->addWidget(BuildSizeFields(m_frView), 3, 0, 1, 2);
    view->addWidget(BuildOptions(m_frView), 4, 0, 1, 2);
    main->addWidget(m_frView, 1);

    m_frBtns = new QFrame(m_frMain);
    m_frBtns->setObjectName(QStringLiteral("frBtns"));
    auto* buttons = new QHBoxLayout(m_frBtns);
    buttons->setContentsMargins(33, 20, 33, 20);
    m_btnClose = new QPushButton(Tr("Close"), m_frBtns);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setAutoDefault(false);
    m_btnClose->setDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);
    main->addWidget(m_frBtns);
    return m_frMain;
}

QWidget* VexaEmbedCode::BuildSizeFields(QWidget* parent)
{
    auto* fields = new QWidget(parent);
    fields->setObjectName(QStringLiteral("wgtSizes"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    // One entry per field. The double pointers say which members receive the new label and edit,
    // row and column where the frame goes: width above height on the left, horizontal above
    // vertical padding on the right.
    const struct
    {
        const char* frame;
        const char* label;
        const char* note;
        const char* noteText;
        const char* edit;
        QLabel** labelOut;
        QLineEdit** editOut;
        int row;
        int column;
    } specs[] = {
        {"frWidth", "lblWidth", "lblWidthNote", "of embedded window (px or %)", "txtWidth", &m_lblWidth, &m_txtWidth, 0, 0},
        {"frHeight", "lblHeight", "lblHeightNote", "of embedded window (px or %)", "txtHeight", &m_lblHeight, &m_txtHeight,
         1, 0},
        {"frHPadding", "lblHPadding", "lblHPaddingNote", "(left, right)", "txtHPadding", &m_lblHPadding, &m_txtHPadding, 0,
         1},
        {"frVPadding", "lblVPadding", "lblVPaddingNote", "(top, bottom)", "txtVPadding", &m_lblVPadding, &m_txtVPadding, 1,
         1},
    };
    int noteIndex = 0;
    for (const auto& spec : specs) {
        auto* frame = new QFrame(fields);
        frame->setObjectName(QString::fromLatin1(spec.frame));
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QHBoxLayout;
        *spec.labelOut = new QLabel(frame);
        (*spec.labelOut)->setObjectName(QString::fromLatin1(spec.label));
        auto* note = new QLabel(Tr(spec.noteText), frame);
        note->setObjectName(QString::fromLatin1(spec.note));
        // m_notes needs room for one note per entry; a fifth entry would take index 4.
        m_notes[noteIndex++] = note;
        // The captions have no text yet; SetDefaultTitle gives it to them.
        caption->addWidget(*spec.labelOut);
        caption->addWidget(note, 1);
        layout->addLayout(caption);
        *spec.editOut = new QLineEdit(frame);
        (*spec.editOut)->setObjectName(QString::fromLatin1(spec.edit));
        layout->addWidget(*spec.editOut);
        grid->addWidget(frame, spec.row, spec.column);
    }
    return fields;
}

// Builds the switches at the left and the framed group of player settings at the right. Rows that
// a layout hides or moves are kept in members; the others, such as auto-start and logo, are
// reached through their switches.
QWidget* VexaEmbedCode::BuildOptions(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("wgtOptions"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(30);

    auto* switches = new QWidget(row);
    switches->setObjectName(QStringLiteral("wgtSwitches"));
    auto* column = new QVBoxLayout(switches);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(SwitchRow(QStringLiteral("wgtAutorun"), QStringLiteral("lblAutoRun"), Tr("Auto-start player"),
                                QStringLiteral("tglAutorun"), m_tglAutorun, switches));
    m_wgtEnableZoom = SwitchRow(QStringLiteral("wgtEnableZoom"), QStringLiteral("lblEnableZoom"), Tr("Enable zoom"),
                                QStringLiteral("tglEnableZoom"), m_tglEnableZoom, switches);
    column->addWidget(m_wgtEnableZoom);
    column->addWidget(SwitchRow(QStringLiteral("wgtShowLogo"), QStringLiteral("lblShowLogo"), Tr("Show logo"),
                                QStringLiteral("tglShowLogo"), m_tglShowLogo, switches));
    column->addWidget(SwitchRow(QStringLiteral("wgtCloseBtn"), QStringLiteral("lblCloseBtn"), Tr("Close button "),
                                QStringLiteral("tglCloseBtn"), m_tglCloseBtn, switches));
    column->addStretch(1);
    layout->addWidget(switches, 0, Qt::AlignTop);

    m_group = new QGroupBox(Tr("Player settings"), row);
    m_group->setObjectName(QStringLiteral("grpPlayer"));
    m_group->setMinimumWidth(557);
    auto* columns = new QHBoxLayout(m_group);
    columns->setContentsMargins(26, 35, 26, 35);
    columns->setSpacing(20);

    // A member because PrepareMinimal puts the fullscreen row into this column.
    m_groupLeft = new QVBoxLayout;
    m_groupLeft->setSpacing(12);
    m_groupLeft->setAlignment(Qt::AlignTop);
    m_wgtAutoRotate = SwitchRow(QStringLiteral("wgtAutoRotate"), QStringLiteral("lblAutoRotate"), Tr("Auto-rotate"),
                                QStringLiteral("tglAutoRotate"), m_tglAutoRotate, m_group);
    m_groupLeft->addWidget(m_wgtAutoRotate);
    m_btnAutoRotateOptions = new QPushButton(Tr("Auto-rotate options"), m_group);
    m_btnAutoRotateOptions->setObjectName(QStringLiteral("btnAutoRotateOptions"));
    m_btnAutoRotateOptions->setAutoDefault(false);
    m_groupLeft->addWidget(m_btnAutoRotateOptions);
    m_wgtAutoRotateBtn = SwitchRow(QStringLiteral("wgtAutoRotateBtn"), QStringLiteral("lblAutoRotateBtn"),
                                   Tr("Auto-rotate button"), QStringLiteral("tglAutoRotateBtn"), m_tglAutoRotateBtn, m_group);
    m_groupLeft->addWidget(m_wgtAutoRotateBtn);
    m_groupLeft->addWidget(SwitchRow(QStringLiteral("wgtHideHints"), QStringLiteral("lblHideHints"), Tr("Hide hints"),
                                     QStringLiteral("tglHideHints"), m_tglHideHints, m_group));
    m_lblZoomQuality = new QLabel(Tr("Zoom quality"), m_group);
    m_lblZoomQuality->setObjectName(QStringLiteral("lblZoomQuality"));
    m_groupLeft->addWidget(m_lblZoomQuality);
    // Empty until the constructor adds SD and HD; index 0 and 1 stand for quality 1 and 2 in the
    // document.
    m_cmbZoomQuality = new QComboBox(m_group);
    m_cmbZoomQuality->setObjectName(QStringLiteral("cmbZoomQuality"));
    m_groupLeft->addWidget(m_cmbZoomQuality);

    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->setAlignment(Qt::AlignTop);
    right->addWidget(SwitchRow(QStringLiteral("wgtInPlayerLink"), QStringLiteral("lblInPlayerLink"),
                               Tr("Enable product url"), QStringLiteral("tglInPlayerLink"), m_tglInPlayerLink, m_group));
    m_txtInPlayerLink = new QLineEdit(m_group);
    m_txtInPlayerLink->setObjectName(QStringLiteral("txtInPlayerLink"));
    m_txtInPlayerLink->setPlaceholderText(Tr("Product URL here..."));
    right->addWidget(m_txtInPlayerLink);
    m_wgtHideFullScreen = SwitchRow(QStringLiteral("wgtHideFullScreen"), QStringLiteral("lblHideFullScreen"),
                                    Tr("Hide fullscreen"), QStringLiteral("tglHideFullScreen"), m_tglHideFullScreen, m_group);
    right->addWidget(m_wgtHideFullScreen);
    m_wgtSettingsBtn = SwitchRow(QStringLiteral("wgtSettingsBtn"), QStringLiteral("lblSettingsBtn"), Tr("Settings button"),
                                 QStringLiteral("tglSettingsBtn"), m_tglSettingsBtn, m_group);
    right->addWidget(m_wgtSettingsBtn);
    m_wgtZoomBtn = SwitchRow(QStringLiteral("wgtZoomBtn"), QStringLiteral("lblZoomBtn"), Tr("Zoom button"),
                             QStringLiteral("tglZoomBtn"), m_tglZoomBtn, m_group);
    right->addWidget(m_wgtZoomBtn);
    m_wgtAR = SwitchRow(QStringLiteral("wgtAR"), QStringLiteral("lblAR"), Tr("AR button"), QStringLiteral("tglAR"), m_tglAR,
                        m_group);
    right->addWidget(m_wgtAR);

    columns->addLayout(m_groupLeft, 1);
    columns->addLayout(right, 1);
    layout->addWidget(m_group, 1);
    return row;
}

void VexaEmbedCode::Connect()
{
    // textEdited comes from the user's typing and not from setText, so ShowDocument can fill the
    // fields without starting a rewrite for each.
    for (QLineEdit* edit : {m_txtWidth, m_txtHeight, m_txtHPadding, m_txtVPadding})
        connect(edit, &QLineEdit::textEdited, this, &VexaEmbedCode::OnParamChanged);
    connect(m_txtWidth, &QLineEdit::editingFinished, this, &VexaEmbedCode::CheckWidth);
    connect(m_txtHeight, &QLineEdit::editingFinished, this, &VexaEmbedCode::CheckHeight);
    connect(m_txtInPlayerLink, &QLineEdit::textEdited, this, &VexaEmbedCode::CheckURL);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCopy, &QPushButton::clicked, this, &VexaEmbedCode::OnCopyClicked);
    connect(m_tglAutorun, &ToggleButton::clicked, this, &VexaEmbedCode::OnParamChanged);
    connect(m_tglCloseBtn, &ToggleButton::clicked, this, &VexaEmbedCode::OnCloseBtnClicked);
    connect(m_tglShowLogo, &ToggleButton::clicked, this, &VexaEmbedCode::OnShowLogoClicked);
    connect(m_tglHideFullScreen, &ToggleButton::clicked, this, &VexaEmbedCode::OnHideFullscreenClicked);
    connect(m_tglAutoRotate, &ToggleButton::clicked, this, &VexaEmbedCode::OnAutoRotateClicked);
    connect(m_btnAutoRotateOptions, &QPushButton::clicked, this, &VexaEmbedCode::OnMoreAutoRotateClicked);
    connect(m_tglEnableZoom, &ToggleButton::clicked, this, &VexaEmbedCode::OnEnableZoomClicked);
    connect(m_tglAR, &ToggleButton::clicked, this, &VexaEmbedCode::OnARClicked);
    // This signal also fires when code sets the index, so ShowDocument has to block it. QOverload
    // picks the int form where the class has another with text.
    connect(m_cmbZoomQuality, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VexaEmbedCode::OnZoomQualityIndexChanged);
    connect(m_tglAutoRotateBtn, &ToggleButton::clicked, this, &VexaEmbedCode::OnAutoRotateBtnClicked);
    connect(m_tglZoomBtn, &ToggleButton::clicked, this, &VexaEmbedCode::OnZoomBtnClicked);
    connect(m_tglSettingsBtn, &ToggleButton::clicked, this, &VexaEmbedCode::OnSettingsBtnClicked);
    connect(m_tglHideHints, &ToggleButton::clicked, this, &VexaEmbedCode::OnHideHintsClicked);
    connect(m_tglInPlayerLink, &ToggleButton::clicked, this, &VexaEmbedCode::OnEnableURLClicked);
}

void VexaEmbedCode::SetDefaultTitle()
{
    m_lblWidth->setText(BoldRichText(Tr("Width")));
    m_lblHeight->setText(BoldRichText(Tr("Height")));
    m_lblHPadding->setText(BoldRichText(Tr("Horizontal UI padding")));
    m_lblVPadding->setText(BoldRichText(Tr("Vertical UI padding")));
}

void VexaEmbedCode::ApplyStyle()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_frMain, m_txtWidth, m_txtHeight, m_txtVPadding,
                                                           m_txtHPadding, m_txtInPlayerLink})
        ApplyLineEditPadding(widget);
    ApplyLargeFontSize(m_lblGetEmbedCode);
    ApplyWhitePanelStyle(m_frView);
    ApplyLightPanelStyle(m_frBtns);
    ApplyButtonStyle(m_btnCopy, ButtonStyleBlack);
    ApplyButtonStyle(m_btnAutoRotateOptions, ButtonStyleBlack);
    ApplyButtonStyle(m_btnClose, ButtonStyleWhiteBordered);
    ApplyComboBoxStyle(m_cmbZoomQuality, false);
    for (QLabel* note : m_notes)
        ApplyGreyTextColor(note);
    AppendStyleSheet(m_group, QStringLiteral("QGroupBox { font-weight: bold; font-size: 17px; border: 1px solid dimgray;"
                                             " margin-top: 12px; }\n"
                                             "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center;"
                                             " padding: 0px 8px 0px 8px; }"));
}

bool VexaEmbedCode::LoadReply(const QString& reply)
{
    // The result is kept so that the rotation values are set even after a failed parse; what the
    // document cannot give then takes its fallback.
    const bool parsed = m_document.Parse(Utf8(reply));
    LoadRotationSettings();
    return parsed;
}

QString VexaEmbedCode::GetError() const
{
    return QString::fromStdString(m_document.Error());
}

void VexaEmbedCode::ShowDocument()
{
    // Starts from the defaults, so edits made since the parse are dropped.
    m_document.ResetToDefaults();
    std::string text;
    int value = 0;
    // A value that is absent or of another type leaves its control as it is. Width and height are
    // read as strings, as they may carry a unit such as 100%; the paddings are whole numbers.
    if (m_document.GetString(PlayerSettingKey::Height, text))
        m_txtHeight->setText(QString::fromStdString(text));
    if (m_document.GetString(PlayerSettingKey::Width, text))
        m_txtWidth->setText(QString::fromStdString(text));
    if (m_document.GetInt(PlayerSettingKey::UiPadX, value))
        m_txtHPadding->setText(QString::number(value));
    if (m_document.GetInt(PlayerSettingKey::UiPadY, value))
        m_txtVPadding->setText(QString::number(value));
    // An inverted entry is a hide parameter whose switch stands for showing: hidezoomopt 1 turns
    // the zoom button switch off. Hide fullscreen and hide hints are not inverted, as those
    // switches are labelled for hiding too. OnParamChanged must invert the same three, or a value
    // would flip between loading and writing.
    const struct
    {
        PlayerSettingKey key;
        ToggleButton* toggle;
        bool inverted;
    } switches[] = {
        {PlayerSettingKey::CloseButton, m_tglCloseBtn, false},
        {PlayerSettingKey::Autorun, m_tglAutorun, false},
        {PlayerSettingKey::Logo, m_tglShowLogo, false},
        {PlayerSettingKey::HideFullscreen, m_tglHideFullScreen, false},
        {PlayerSettingKey::AutoRotate, m_tglAutoRotate, false},
        {PlayerSettingKey::EnableImageZoom, m_tglEnableZoom, false},
        {PlayerSettingKey::HideAutoRotateOpt, m_tglAutoRotateBtn, true},
        {PlayerSettingKey::HideZoomOpt, m_tglZoomBtn, true},
        {PlayerSettingKey::HideSettingsBtn, m_tglSettingsBtn, true},
        {PlayerSettingKey::ArButton, m_tglAR, false},
        {PlayerSettingKey::EnableStoreUrl, m_tglInPlayerLink, false},
        {PlayerSettingKey::HideHints, m_tglHideHints, false},
    };
    for (const auto& s : switches) {
        if (m_document.GetInt(s.key, value))
            s.toggle->SetChecked(s.inverted ? value == 0 : value != 0);
    }
    if (m_document.GetString(PlayerSettingKey::StoreUrl, text))
        m_txtInPlayerLink->setText(QString::fromStdString(text));
    // The selector opens on the document's quality, so it and the first
    // code agree; blocked, since opening regenerates nothing.
    if (m_document.GetInt(PlayerSettingKey::ZoomQuality, value)) {
        const QSignalBlocker block(m_cmbZoomQuality);
        m_cmbZoomQuality->setCurrentIndex(value == 2 ? 1 : 0);
    }
    // The reset above may have changed the rotation values, and the members have to follow before
    // OnParamChanged writes them back.
    LoadRotationSettings();
    // This first text comes from the document's own values; the controls are written into it at
    // the first change.
    ShowCode();
}

void VexaEmbedCode::LoadRotationSettings()
{
    // The fallbacks equal the values AutoRotateSettings starts with. Direction is 1 for clockwise,
    // and OnMoreAutoRotateClicked writes -1 for the other way.
    if (!m_document.GetFloat(PlayerSettingKey::AutoRotateTime, m_turnAroundTime))
        m_turnAroundTime = 10.0f;
    if (!m_document.GetFloat(PlayerSettingKey::AutoRotateDelay, m_lagTime))
        m_lagTime = 2.0f;
    if (!m_document.GetInt(PlayerSettingKey::AutoRotateDir, m_direction))
        m_direction = 1;
}

void VexaEmbedCode::ShowCode()
{
    m_txtEmbed->setPlainText(QString::fromStdString(m_document.GenerateCode()));
}

void VexaEmbedCode::OnParamChanged()
{
    // Writes the controls together and not just the changed one, since a slot may have moved
    // several switches. A parameter the reply did not name is skipped by the setter, so its
    // control has no effect on the code.
    PlayerSettingsDocument& d = m_document;
    d.SetString(PlayerSettingKey::Width, Utf8(m_txtWidth->text()));
    d.SetString(PlayerSettingKey::Height, Utf8(m_txtHeight->text()));
    d.SetInt(PlayerSettingKey::Autorun, m_tglAutorun->isChecked() ? 1 : 0);
    d.SetInt(PlayerSettingKey::EnableImageZoom, m_tglEnableZoom->isChecked() ? 1 : 0);
    d.SetInt(PlayerSettingKey::Logo, m_tglShowLogo->isChecked() ? 1 : 0);
    d.SetInt(PlayerSettingKey::HideFullscreen, m_tglHideFullScreen->isChecked() ? 1 : 0);
    // Not an integer: toInt gives 0.
    d.SetInt(PlayerSettingKey::UiPadY, m_txtVPadding->text().toInt());
    // A padding takes no unit: "12" gives 12 and "12px" gives 0, while width and height keep
    // theirs.
    d.SetInt(PlayerSettingKey::UiPadX, m_txtHPadding->text().toInt());
    d.SetInt(PlayerSettingKey::CloseButton, m_tglCloseBtn->isChecked() ? 1 : 0);
    // Opposite of the switch: settings button on writes hidesettingsbtn 0.
    d.SetInt(PlayerSettingKey::HideSettingsBtn, m_tglSettingsBtn->isChecked() ? 0 : 1);
    d.SetInt(PlayerSettingKey::HideZoomOpt, m_tglZoomBtn->isChecked() ? 0 : 1);
    // The inverse of ShowDocument: index 0 writes 1 for SD, index 1 writes 2 for HD. The list is
    // read even when the layout hides it.
    d.SetInt(PlayerSettingKey::ZoomQuality, m_cmbZoomQuality->currentIndex() + 1);
    d.SetInt(PlayerSettingKey::AutoRotate, m_tglAutoRotate->isChecked() ? 1 : 0);
    d.SetInt(PlayerSettingKey::HideAutoRotateOpt, m_tglAutoRotateBtn->isChecked() ? 0 : 1);
    // Taken from the members, which hold the last saved choice of the options dialog or else the
    // document's values.
    d.SetFloat(PlayerSettingKey::AutoRotateTime, m_turnAroundTime);
    d.SetFloat(PlayerSettingKey::AutoRotateDelay, m_lagTime);
    d.SetInt(PlayerSettingKey::AutoRotateDir, m_direction);
    d.SetInt(PlayerSettingKey::HideHints, m_tglHideHints->isChecked() ? 1 : 0);
    d.SetInt(PlayerSettingKey::EnableStoreUrl, m_tglInPlayerLink->isChecked() ? 1 : 0);
    d.SetString(PlayerSettingKey::StoreUrl, Utf8(m_txtInPlayerLink->text()));
    d.SetInt(PlayerSettingKey::ArButton, m_tglAR->isChecked() ? 1 : 0);
    ShowCode();
}

void VexaEmbedCode::UpdateSettingsBtn()
{
    // On while at least one of the two buttons is: with the rotation button off and the zoom
    // button on it stays on, with both off it goes off.
    m_tglSettingsBtn->SetChecked(m_tglAutoRotateBtn->isChecked() || m_tglZoomBtn->isChecked());
}

// The rotation button follows the feature. It has to be set before UpdateSettingsBtn, which reads
// it, and both before OnParamChanged, which writes them. Switching rotation off while the zoom
// button is on gives autorotate 0, hideautorotateopt 1 and hidesettingsbtn 0.
void VexaEmbedCode::OnAutoRotateClicked()
{
    m_tglAutoRotateBtn->SetChecked(m_tglAutoRotate->isChecked());
    UpdateSettingsBtn();
    OnParamChanged();
}

// Same order as OnAutoRotateClicked: switching zoom on also turns on the zoom button and with it
// the settings button.
void VexaEmbedCode::OnEnableZoomClicked()
{
    m_tglZoomBtn->SetChecked(m_tglEnableZoom->isChecked());
    UpdateSettingsBtn();
    OnParamChanged();
}

// Leaves the rotation feature's own switch alone, so the model can rotate by itself with no button
// shown.
void VexaEmbedCode::OnAutoRotateBtnClicked()
{
    UpdateSettingsBtn();
    OnParamChanged();
}

void VexaEmbedCode::OnZoomBtnClicked()
{
    UpdateSettingsBtn();
    OnParamChanged();
}

void VexaEmbedCode::OnSettingsBtnClicked()
{
    // Off takes both buttons with it. On brings back those whose feature is on: with rotation on
    // and zoom off, just the rotation button. UpdateSettingsBtn is not called, as with both
    // features off it would undo the user's click.
    const bool settings = m_tglSettingsBtn->isChecked();
    m_tglAutoRotateBtn->SetChecked(settings && m_tglAutoRotate->isChecked());
    m_tglZoomBtn->SetChecked(settings && m_tglEnableZoom->isChecked());
    OnParamChanged();
}

// No other switch depends on these, so a rewrite is enough.
void VexaEmbedCode::OnCloseBtnClicked() { OnParamChanged(); }
void VexaEmbedCode::OnShowLogoClicked() { OnParamChanged(); }
void VexaEmbedCode::OnHideFullscreenClicked() { OnParamChanged(); }
void VexaEmbedCode::OnHideHintsClicked() { OnParamChanged(); }
void VexaEmbedCode::OnARClicked() { OnParamChanged(); }
void VexaEmbedCode::OnEnableURLClicked() { OnParamChanged(); }
void VexaEmbedCode::OnZoomQualityIndexChanged(int) { OnParamChanged(); }
void VexaEmbedCode::CheckURL() { OnParamChanged(); }
// Sizes are the user's own: taken as typed, with no check or message.
void VexaEmbedCode::CheckHeight() {}
void VexaEmbedCode::CheckWidth() {}

void VexaEmbedCode::OnMoreAutoRotateClicked()
{
    {
        AutoRotateOptions options(this);
        AutoRotateSettings settings;
        settings.turnAroundTime = m_turnAroundTime;
        settings.lagTime = m_lagTime;
        // A direction other than 1 counts as counter clockwise and becomes -1 on Save.
        settings.clockwise = m_direction == 1;
        options.SetValues(settings);
        // Run copies the edits into the options dialog on Cancel too, so the members may take them
        // only after true.
        if (options.Run()) {
            settings = options.GetValues();
            m_turnAroundTime = settings.turnAroundTime;
            m_lagTime = settings.lagTime;
            m_direction = settings.clockwise ? 1 : -1;
        }
    }
    // Also after Cancel: the rotation values are then the old ones, but hand-made changes to the
    // text are replaced.
    OnParamChanged();
}

void VexaEmbedCode::OnCopyClicked()
{
    // Takes the text as shown, hand-made changes included, not a newly generated snippet.
    QApplication::clipboard()->setText(m_txtEmbed->toPlainText(), QClipboard::Clipboard);
}

// Comes last in each of the three Prepare methods below, when the rows of the layout are settled.
void VexaEmbedCode::Prepare(const QSize& size)
{
    SetPreferredSize(size);
    FitToScreen();
}

void VexaEmbedCode::PrepareFull()
{
    ShowDocument();
    int hide = 0;
    // Set from the reply's default once more: without a readable one the switch goes on, where
    // ShowDocument would leave it alone. Default 0 gives off, 1 gives on.
    m_tglHideFullScreen->SetChecked(!m_document.GetDefaultInt(PlayerSettingKey::HideFullscreen, hide) || hide != 0);
    Prepare(FullSize());
}

void VexaEmbedCode::PrepareWithoutZoom()
{
    ShowDocument();
    // Apart from the fullscreen row in PrepareMinimal, no layout shows these again, so a dialog
    // object suits one layout; RunEmbedCodeDialog makes a new one for each call.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_wgtHideFullScreen, m_wgtZoomBtn, m_wgtEnableZoom,
                                                           m_lblZoomQuality, m_cmbZoomQuality})
        widget->hide();
    // Hidden switches are still written by OnParamChanged, so both must be off: the next change
    // then writes enableimagezoom 0 and hidezoomopt 1. The settings button depends on the zoom
    // button and is worked out after it.
    m_tglEnableZoom->SetChecked(false);
    m_tglZoomBtn->SetChecked(false);
    UpdateSettingsBtn();
    Prepare(CompactSize());
}

void VexaEmbedCode::PrepareMinimal()
{
    ShowDocument();
    // The hidden switches keep the document's values here, so a rewrite passes on zoom, rotation
    // and AR on or off as the reply gave them.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_lblZoomQuality, m_cmbZoomQuality, m_wgtAR, m_wgtZoomBtn,
                                                           m_wgtSettingsBtn, m_wgtAutoRotateBtn, m_wgtAutoRotate,
                                                           m_btnAutoRotateOptions, m_wgtEnableZoom})
        widget->hide();
    // The left column has just the hints row left, so the fullscreen row moves there; adding it to
    // this layout takes it out of the right one. Both columns belong to the same group, so its
    // parent stays.
    m_groupLeft->addWidget(m_wgtHideFullScreen, 0, Qt::AlignTop);
    m_wgtHideFullScreen->show();
    Prepare(CompactSize());
}

void VexaEmbedCode::OpenFull()
{
    // The three Open methods need a LoadReply that gave true. Preparation comes before exec, which
    // blocks until the dialog is closed.
    PrepareFull();
    exec();
}

void VexaEmbedCode::OpenWithoutZoom()
{
    PrepareWithoutZoom();
    exec();
}

void VexaEmbedCode::OpenMinimal()
{
    PrepareMinimal();
    exec();
}
