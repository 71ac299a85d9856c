/*
 * Builds the cloud upload form in code, switches it between uploading something new and editing a
 * model's information, and turns widget signals into calls on a delegate. The constructor creates
 * the widgets, then attaches validation and connections to them; one of the two mode methods then
 * picks titles, size and visible blocks. Setters fill the controls and getters read them back, so
 * the widgets themselves store the values. The upload button first cleans and validates the texts,
 * then asks the delegate to go on or accepts the dialog, depending on the mode.
 */
#include "screens/cloud/upload/UploadDialogView.h"

#include "screens/account/tokens/UserTokensView.h"
#include "screens/cloud/upload/IUploadDialogViewDelegate.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/choosers/ColorWidget.h"
#include "widgets/choosers/ComboBoxAccess.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/validation/FieldTypes.h"
#include "widgets/validation/ControlCharacters.h"
#include "widgets/validation/Validator.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Looks the text up in the "UploadDialog" translation context. Without a translation Qt returns
// the argument itself, so a key such as #BackgroundHint would appear on screen as written.
QString FormText(const char* text)
{
    return QCoreApplication::translate("UploadDialog", text);
}

// QPlainTextEdit has no length limit of its own, so OnDescriptionChanged enforces this one by
// cutting the text.
constexpr int kMaxDescription = 2000;
constexpr int kMaxSku = 50;

// Texts that depend on the mode use a second translation context. Moving a text between FormText
// and ModeText changes where its translation is looked up, even if the English stays the same.
QString ModeText(const char* text)
{
    return QCoreApplication::translate("VexaUploadDlg", text);
}

// Returns the widget with its own type, so a control can be created, named and stored in its
// member in one expression. The names are not just labels: InitControls finds the scroll area by
// name.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* BoldLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = Named(new QLabel(text, parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Installs the layout on the widget, which must not have one yet. The zero margins keep nested
// blocks from adding to the 30 pixel margins of the content frame.
QVBoxLayout* Column(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

UploadDialogView::UploadDialogView(const std::shared_ptr<IUploadDialogViewDelegate>& delegate, QWidget* parent)
    : IVexaDialogScrollArea(parent, DefaultDialogFlags)
    , m_delegate(delegate)
    , m_validator(std::make_unique<fieldvalidation::Validator>())
{
    // The order matters: InitControls dereferences widgets that BuildForm creates and looks one up
    // by its object name.
    BuildForm();
    InitControls();
}

// Defined here because unique_ptr needs the complete Validator type to delete it, and the header
// only forward-declares that class.
UploadDialogView::~UploadDialogView() = default;

// The delegate is locked for the length of the call, so it cannot be destroyed while it handles
// the action. Once its owner has released it, the lock gives null and the action is dropped
// silently.
template <typename Call>
void UploadDialogView::Notify(Call call)
{
    if (const std::shared_ptr<IUploadDialogViewDelegate> delegate = m_delegate.lock())
        call(*delegate);
}

// The form lives inside the scroll area, while the button row is placed below it in the dialog's
// own layout and so stays in view when the form scrolls. Qt parents own the widgets; the members
// are plain pointers to them.
void UploadDialogView::BuildForm()
{
    setObjectName(QStringLiteral("UploadDialog"));
    setWindowTitle(FormText("Upload to Cloud"));

    auto* scroll = Named(new QScrollArea(this), "scrollArea");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content follow the viewport's size. Without it the content would keep its own size
    // and the side-by-side columns would not widen with the window.
    scroll->setWidgetResizable(true);
    auto* scrollContent = Named(new QWidget(scroll), "mainWidgetScroll");
    auto* outer = Column(scrollContent);
    m_content = Named(new QFrame(scrollContent), "frame");
    outer->addWidget(m_content);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(14);

    auto* titleFrame = Named(new QFrame(m_content), "frTitle");
    auto* titleLayout = Column(titleFrame);
    m_titleLabel = BoldLabel(FormText("Upload on cloud"), "lblTitle", titleFrame);
    m_descriptionLabel = Named(new QLabel(FormText("Some beautiful description"), titleFrame), "lblDescription");
    m_descriptionLabel->setWordWrap(true);
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addWidget(m_descriptionLabel);
    layout->addWidget(titleFrame);

    m_modelTitleLabel = BoldLabel(FormText("Title"), "lblModelTitle", m_content);
    m_title = Named(new BarCodeLineEdit(m_content), "txtTitle");
    layout->addWidget(m_modelTitleLabel);
    layout->addWidget(m_title);

    auto* skuFrame = Named(new QFrame(m_content), "frSku");
    auto* skuLayout = new QHBoxLayout(skuFrame);
    skuLayout->setContentsMargins(0, 0, 0, 0);
    auto* skuColumn = new QWidget(skuFrame);
    auto* skuColumnLayout = Column(skuColumn);
    skuColumnLayout->addWidget(BoldLabel(FormText("SKU"), "lblSku", skuColumn));
    m_sku = Named(new BarCodeLineEdit(skuColumn), "txtSku");
    m_sku->setMaxLength(kMaxSku);
    skuColumnLayout->addWidget(m_sku);
    auto* accessColumn = new QWidget(skuFrame);
    auto* accessColumnLayout = Column(accessColumn);
    accessColumnLayout->addWidget(BoldLabel(FormText("Access"), "lblAccess", accessColumn));
    m_access = Named(new ComboBoxAccess(accessColumn), "cmbAccess");
    m_access->setFrame(false);
    accessColumnLayout->addWidget(m_access);
    skuLayout->addWidget(skuColumn, 1);
    skuLayout->addWidget(accessColumn, 1);
    layout->addWidget(skuFrame);

    auto* descrLayout = new QVBoxLayout;
    descrLayout->addWidget(BoldLabel(FormText("Description"), "lblDesc", m_content));
    m_description = Named(new QPlainTextEdit(m_content), "txtDesc");
    m_description->setFixedHeight(110);
    // This fixed text stands until the first textChanged signal; from then on OnDescriptionChanged
    // writes the count.
    m_remaining = Named(new QLabel(FormText("2000 characters remaining"), m_content), "lblHintLongDescr");
    m_remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    descrLayout->addWidget(m_description);
    descrLayout->addWidget(m_remaining);
    layout->addLayout(descrLayout);

    auto* tagsLayout = new QHBoxLayout;
    tagsLayout->setObjectName(QStringLiteral("layoutTags"));
    auto* tagsColumn = new QVBoxLayout;
    m_tagsLabel = BoldLabel(FormText("Tags"), "lblTags", m_content);
    m_tags = Named(new QLineEdit(m_content), "txtTags");
    auto* tip = Named(new QLabel(FormText("Tip: Use \",\" as a divider"), m_content), "lblTip");
    QFont tipFont = tip->font();
    tipFont.setPointSize(8);
    tipFont.setItalic(true);
    tip->setFont(tipFont);
    tagsColumn->addWidget(m_tagsLabel);
    tagsColumn->addWidget(m_tags);
    tagsColumn->addWidget(tip);
    tagsColumn->addStretch();
    // The slot to the right of the tags. It starts with the zoom block, and MoveColorBesideTags
    // can put the colour block there instead.
    m_zoomLayout = new QVBoxLayout;
    m_zoomLayout->setObjectName(QStringLiteral("layoutZoomOptions"));
    m_zoomOptions = Named(new QFrame(m_content), "frameZoomOptions");
    auto* zoomColumn = Column(m_zoomOptions);
    m_zoomLabel = BoldLabel(FormText("Zoom options"), "lblZoomOptions", m_zoomOptions);
    m_zoomRow = Named(new QWidget(m_zoomOptions), "frEnableZoom");
    auto* zoomRowLayout = new QHBoxLayout(m_zoomRow);
    zoomRowLayout->setContentsMargins(0, 0, 0, 0);
    m_zoom = Named(new ToggleButton(m_zoomRow), "zoomSwitch");
    m_hdZoom = Named(new QCheckBox(FormText("Enable HD Zoom"), m_zoomRow), "chbEnableHDZoom");
    zoomRowLayout->addWidget(m_zoom, 0, Qt::AlignVCenter);
    zoomRowLayout->addWidget(new QLabel(FormText("Enable"), m_zoomRow));
    zoomRowLayout->addStretch();
    zoomRowLayout->addWidget(m_hdZoom);
    zoomColumn->addWidget(m_zoomLabel);
    zoomColumn->addWidget(m_zoomRow);
    zoomColumn->addStretch();
    m_zoomLayout->addWidget(m_zoomOptions);
    tagsLayout->addLayout(tagsColumn, 1);
    tagsLayout->addLayout(m_zoomLayout, 1);
    layout->addLayout(tagsLayout);

    m_backImage = Named(new QFrame(m_content), "frBackImage");
    auto* backImageLayout = Column(m_backImage);
    backImageLayout->addWidget(BoldLabel(FormText("Background image"), "lblBackground", m_backImage));
    m_previewPanel = Named(new QFrame(m_backImage), "frBackgroundWidget");
    auto* panelLayout = new QVBoxLayout(m_previewPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // A plain widget whose background brush carries the picture. The hint and the buttons lie on
    // top of it, centred by the stretches around them.
    m_preview = Named(new QWidget(m_previewPanel), "backgoundWidget");
    m_preview->setMinimumHeight(220);
    auto* previewLayout = new QVBoxLayout(m_preview);
    m_backHint = Named(new QLabel(m_preview), "lblBackHint");
    m_backHint->setAlignment(Qt::AlignCenter);
    m_backHint->setWordWrap(true);
    auto* buttonsRow = new QHBoxLayout;
    m_uploadImage = Named(new QPushButton(FormText("Upload image"), m_preview), "btnUploadImage");
    m_removeImage = Named(new QPushButton(FormText("Remove image"), m_preview), "btnRemoveImage");
    buttonsRow->addStretch();
    buttonsRow->addWidget(m_uploadImage);
    buttonsRow->addWidget(m_removeImage);
    buttonsRow->addStretch();
    previewLayout->addStretch();
    previewLayout->addWidget(m_backHint);
    previewLayout->addLayout(buttonsRow);
    previewLayout->addStretch();
    panelLayout->addWidget(m_preview);
    backImageLayout->addWidget(m_previewPanel);
    layout->addWidget(m_backImage);

    m_backColor = Named(new QFrame(m_content), "frBackColor");
    auto* backColorLayout = Column(m_backColor);
    m_colorLabel = BoldLabel(FormText("Background color"), "lblColor", m_backColor);
    // Left empty here; InitControls puts the colour row into it.
    m_chooseColor = Named(new QFrame(m_backColor), "frameChooseColor");
    backColorLayout->addWidget(m_colorLabel);
    backColorLayout->addWidget(m_chooseColor);
    backColorLayout->addStretch();
    layout->addWidget(m_backColor);

    m_account = Named(new QFrame(m_content), "frAccount");
    auto* accountLayout = Column(m_account);
    accountLayout->addWidget(BoldLabel(FormText("Upload to account"), "lblUploadToAccount", m_account));
    m_tokens = Named(new UserTokensView(m_account), "userTokensView");
    accountLayout->addWidget(m_tokens);
    layout->addWidget(m_account);
    layout->addStretch();
    scroll->setWidget(scrollContent);

    m_buttons = Named(new QFrame(this), "frBtns");
    auto* buttonsLayout = new QHBoxLayout(m_buttons);
    buttonsLayout->setContentsMargins(30, 20, 30, 20);
    buttonsLayout->setSpacing(20);
    m_advanced = Named(new QPushButton(FormText("Advanced"), m_buttons), "btnAdvanced");
    m_upload = Named(new QPushButton(FormText("Upload"), m_buttons), "btnUpload");
    m_cancel = Named(new QPushButton(FormText("Cancel"), m_buttons), "btnCancel");
    // With auto-default off, a focused button in this row does not click itself on Enter. The key
    // goes on to the dialog, where keyPressEvent answers it for the upload button alone.
    for (QPushButton* button : {m_advanced, m_upload, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttonsLayout->addWidget(m_advanced);
    // The factors 50, 25 and 25 give the gap about half of the shared width and Upload and Cancel
    // about a quarter each. Advanced has no factor and stays near its natural width.
    buttonsLayout->addStretch(50);
    buttonsLayout->addWidget(m_upload, 25);
    buttonsLayout->addWidget(m_cancel, 25);

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(scroll);
    dialogLayout->addWidget(m_buttons);
}

void UploadDialogView::InitControls()
{
    // The start state matches ShowEmptyBackground: with no picture yet, one can be uploaded but
    // none removed.
    m_backHint->setText(FormText("#BackgroundHint"));
    m_backHint->show();
    m_uploadImage->show();
    m_removeImage->hide();
    // Relies on the object name given in BuildForm; if the two names differ, findChild returns
    // null.
    SetScrollArea(findChild<QScrollArea*>(QStringLiteral("scrollArea")));
    // The description gets no validation unit; its length is kept by OnDescriptionChanged instead.
    m_validator->AddUnit(m_title, fieldvalidation::UploadTitle, true);
    m_validator->AddUnit(m_sku, fieldvalidation::Sku, false);
    m_validator->AddUnit(m_tags, fieldvalidation::Tags, false);

    m_colorRow = Named(new ColorWidget(Qt::white, m_chooseColor), "colorRow");
    auto* colorLayout = new QHBoxLayout(m_chooseColor);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->addWidget(m_colorRow);
    connect(m_colorRow, &ColorSwatchFrame::ChooseColorClick, this,
            [this] { Notify([](IUploadDialogViewDelegate& d) { d.OnChooseColorClicked(); }); });
    m_zoom->setFixedSize(m_zoom->sizeHint());
    connect(m_zoom, &ToggleButton::SignalToggled, this,
            [this] { Notify([](IUploadDialogViewDelegate& d) { d.OnZoomToggled(); }); });
    ConnectSignals();
}

void UploadDialogView::ConnectSignals()
{
    // Cancel skips both validation and the delegate: reject ends exec with the rejected result.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_upload, &QPushButton::clicked, this, &UploadDialogView::OnUploadButton);
    connect(m_uploadImage, &QPushButton::clicked, this,
            [this] { Notify([](IUploadDialogViewDelegate& d) { d.OnUploadImageClicked(); }); });
    connect(m_removeImage, &QPushButton::clicked, this,
            [this] { Notify([](IUploadDialogViewDelegate& d) { d.OnRemovePictureClicked(); }); });
    // The activated signal comes from a pick by the user and not from setCurrentIndex, so
    // SetAccess does not report back to the delegate.
    connect(m_access, QOverload<int>::of(&QComboBox::activated), this,
            [this] { Notify([](IUploadDialogViewDelegate& d) { d.OnAccessChanged(); }); });
    connect(m_tags, &QLineEdit::editingFinished, this, &UploadDialogView::OnTagsEditingFinished);
    // Unlike toggled, clicked is not emitted by setChecked, so SetHDZoomChecked can change the box
    // without a new notice. Only ticking is reported; clearing the box is not.
    connect(m_hdZoom, &QCheckBox::clicked, this, [this] {
        if (m_hdZoom->isChecked())
            Notify([](IUploadDialogViewDelegate& d) { d.OnHDZoomChecked(); });
    });
    connect(m_sku, &QLineEdit::editingFinished, this, &UploadDialogView::OnSkuEditingFinished);
    connect(m_description, &QPlainTextEdit::textChanged, this, &UploadDialogView::OnDescriptionChanged);
    connect(m_advanced, &QPushButton::clicked, this,
            [this] { Notify([](IUploadDialogViewDelegate& d) { d.OnAdvancedClicked(); }); });
}

void UploadDialogView::ApplyStyle()
{
    ApplyLargeFontSize(m_titleLabel);
    ApplyWhiteLineEditStyle(m_content);
    ApplyWhitePanelStyle(m_content);
    ApplyLightPanelStyle(m_buttons);
    ApplyLightPanelStyle(m_previewPanel);
    ApplyButtonStyle(m_upload, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_advanced, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_uploadImage, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_removeImage, ButtonStyleWhiteBordered);
    ApplyGreyTextColor(m_remaining);
}

// Copies the heights of the tags label and field to the zoom and colour blocks, so whichever
// stands beside the tags lines up with them. The delegate is told last, when these heights are
// already set.
void UploadDialogView::FitToScreen()
{
    IVexaDialogScrollArea::FitToScreen();
    m_chooseColor->setFixedHeight(m_tags->sizeHint().height());
    m_zoomRow->setFixedHeight(m_tags->sizeHint().height());
    m_colorLabel->setFixedHeight(m_tagsLabel->sizeHint().height());
    m_zoomLabel->setFixedHeight(m_tagsLabel->sizeHint().height());
    Notify([](IUploadDialogViewDelegate& d) { d.OnViewFitted(); });
}

// Both blocks are children of the content frame, so only the layout changes, not the parent.
// Adding the colour block here takes it out of its old place at the bottom of the form. The index
// check makes a second call harmless to the layout.
void UploadDialogView::MoveColorBesideTags()
{
    if (m_zoomLayout->indexOf(m_backColor) < 0)
        m_zoomLayout->addWidget(m_backColor);
    // Taking a widget out of a layout does not hide it; without the hide it would stay painted at
    // its last position.
    m_zoomLayout->removeWidget(m_zoomOptions);
    m_zoomOptions->hide();
    m_backColor->show();
}

// Asks the layout itself, so the answer cannot drift from where the block really is.
bool UploadDialogView::ColorBesideTags() const
{
    return m_zoomLayout->indexOf(m_backColor) >= 0;
}

// Expects a newly built form: blocks that ShowUpdateMode hides, such as the account, are not shown
// again here. The mode value 0 also makes OnUploadButton go through the delegate.
void UploadDialogView::ShowUploadMode(bool is3DView)
{
    m_updateMode = 0;
    SetPreferredSize(m_modelUploadSize);
    setWindowTitle(ModeText("Upload to Cloud"));
    m_titleLabel->setText(ModeText("Upload to Cloud"));
    m_upload->setText(ModeText("Upload"));
    m_descriptionLabel->setText(ModeText("#UploadDescription"));
    m_advanced->setVisible(is3DView);
    // Marks the title with a star. The check keeps a repeated call from turning "Title*" into
    // "Title**".
    if (!m_modelTitleLabel->text().endsWith(QLatin1Char('*')))
        m_modelTitleLabel->setText(m_modelTitleLabel->text() + QLatin1Char('*'));
    // A 3D View keeps the zoom block and loses both background blocks, so the height drops from
    // 1100 to 900. A model keeps the picture, and its colour block takes the place of the zoom
    // block.
    if (is3DView) {
        m_backImage->hide();
        m_backColor->hide();
        SetPreferredSize(m_viewUploadSize);
    } else {
        MoveColorBesideTags();
    }
}

// Hides the account and Advanced, since neither applies to a plain edit of the information, and
// sets the mode in which OnUploadButton accepts the dialog directly.
void UploadDialogView::ShowUpdateMode(bool backgroundImageEditable)
{
    m_updateMode = 1;
    SetPreferredSize(m_updateSize);
    setWindowTitle(ModeText("Update info"));
    m_upload->setText(ModeText("Update"));
    m_descriptionLabel->setText(ModeText("#UpdateDescription"));
    m_titleLabel->setText(ModeText("Edit properties"));
    m_account->hide();
    m_advanced->hide();
    MoveColorBesideTags();
    // Without the picture block the form needs less room, so the height of 900 set above is
    // replaced by 700.
    if (!backgroundImageEditable) {
        m_backImage->hide();
        SetPreferredSize(m_updateNoPictureSize);
    }
}

// Zoom needs both the setting and the caller's permission. If either is missing, the switch and
// the HD box are cleared and the block is disabled, even when hdChecked is true. If both hold, the
// switch is turned on, replacing its earlier state.
void UploadDialogView::SetZoomState(bool zoomAllowed, bool hdChecked)
{
    const bool available = Settings::Image3DView().EnableAdvancedPacks && zoomAllowed;
    m_zoom->SetChecked(available);
    m_hdZoom->setChecked(available && hdChecked);
    m_zoomOptions->setEnabled(available);
}

// Kept out of the header because converting BarCodeLineEdit to QLineEdit needs the complete class,
// which is only forward-declared there.
QLineEdit* UploadDialogView::TitleEdit() const
{
    return m_title;
}

QLineEdit* UploadDialogView::SkuEdit() const
{
    return m_sku;
}

QString UploadDialogView::GetTitle() const
{
    return m_title->text();
}

void UploadDialogView::SetTitle(const QString& title)
{
    m_title->setText(title);
}

QString UploadDialogView::GetSku() const
{
    return m_sku->text();
}

void UploadDialogView::SetSku(const QString& sku)
{
    m_sku->setText(sku);
}

// Trimmed here and in SetDescription, so a text of nothing but spaces and line breaks reads back
// as empty.
QString UploadDialogView::GetDescription() const
{
    return m_description->toPlainText().trimmed();
}

void UploadDialogView::SetDescription(const QString& description)
{
    m_description->setPlainText(description.trimmed());
}

QString UploadDialogView::GetTagsText() const
{
    return m_tags->text();
}

// The divider is not escaped: a tag that itself contains a comma reads back as two tags.
void UploadDialogView::SetTags(const QStringList& tags)
{
    m_tags->setText(tags.join(m_tagDivider));
}

// Reads the data stored with the current item, not its row. With no current item, or data that is
// not a number, the result is 0.
int UploadDialogView::GetAccess() const
{
    bool ok = false;
    const int access = m_access->currentData().toInt(&ok);
    return ok ? access : 0;
}

// Takes the value as a row and moves it into range: with three rows, 7 selects row 2 and -1
// selects row 0.
void UploadDialogView::SetAccess(int access)
{
    m_access->setCurrentIndex(qBound(0, access, m_access->count() - 1));
}

// Gives the #RRGGBB form in capitals, for example #FFFFFF for the initial white. Any transparency
// is left out.
QString UploadDialogView::GetBackgroundColorName() const
{
    return m_colorRow->GetColor().name().toUpper();
}

void UploadDialogView::SetBackgroundColor(const QColor& color)
{
    m_colorRow->SetColor(color);
}

void UploadDialogView::ChooseBackgroundColor()
{
    m_colorRow->ChooseColor();
}

bool UploadDialogView::IsZoomOn() const
{
    return m_zoom->isChecked();
}

bool UploadDialogView::IsHDZoomChecked() const
{
    return m_hdZoom->isChecked();
}

void UploadDialogView::SetHDZoomChecked(bool checked)
{
    m_hdZoom->setChecked(checked);
}

// Follows the current layout, so before the dialog has been laid out this is not yet the size seen
// on screen.
QSize UploadDialogView::GetPreviewSize() const
{
    return m_preview->size();
}

// The brush paints the image at its own pixel size and repeats it, without scaling, so the caller
// should pass one made for GetPreviewSize. The palette brush shows only because autoFillBackground
// is turned on.
void UploadDialogView::ShowBackgroundPreview(const QImage& image)
{
    QPalette palette = m_preview->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(image));
    m_preview->setPalette(palette);
    m_preview->setAutoFillBackground(true);
    m_backHint->hide();
    m_uploadImage->hide();
    m_removeImage->show();
}

void UploadDialogView::ClearBackgroundPreview()
{
    QPalette palette = m_preview->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::NoBrush));
    m_preview->setPalette(palette);
    ShowEmptyBackground();
}

// Switches just the hint and the buttons. A picture already in the brush would stay, which is why
// ClearBackgroundPreview resets the brush before calling this.
void UploadDialogView::ShowEmptyBackground()
{
    m_backHint->show();
    m_uploadImage->show();
    m_removeImage->hide();
}

IUserTokensView* UploadDialogView::TokensView() const
{
    return m_tokens;
}

// Runs for a click and for Enter on the focused button. If control characters had to be removed,
// it stops there and a second press is needed; a failed validation stops it as well.
void UploadDialogView::OnUploadButton()
{
    // The user sees the cleaned texts before anything is sent.
    if (fieldvalidation::RemoveControlCharacters({m_title, m_sku, m_tags, m_description}, false))
        return;
    if (!m_validator->Validate(false))
        return;
    // In upload mode the dialog stays open and the delegate decides what happens next. In update
    // mode, or when the delegate is gone, the dialog is accepted at once.
    if (m_updateMode == 0) {
        if (const std::shared_ptr<IUploadDialogViewDelegate> delegate = m_delegate.lock()) {
            delegate->OnUploadClicked();
            return;
        }
    }
    accept();
}

// The count never goes below zero: 1990 characters leave 10, and 2005 leave 0 before the text is
// cut.
void UploadDialogView::OnDescriptionChanged()
{
    const QString text = m_description->toPlainText();
    const QString left = QString::number(kMaxDescription - qMin<int>(text.size(), kMaxDescription));
    const QString phrase = FormText("#RemainingCharacters");
    // An untranslated key has no place for the number; it still shows it.
    m_remaining->setText(phrase.contains(QLatin1String("%1")) ? phrase.arg(left) : phrase + QLatin1Char(' ') + left);
    // Setting the text emits textChanged again, so this slot runs a second time inside itself.
    // That run sees exactly 2000 characters and does not cut, which ends the recursion.
    // setPlainText puts the cursor at the start, hence the move to the end.
    if (text.size() > kMaxDescription) {
        m_description->setPlainText(text.left(kMaxDescription));
        m_description->moveCursor(QTextCursor::End);
    }
}

// Rewrites the field in a tidy form once editing ends: " red, ,blue ," becomes "red,blue". Parts
// made of spaces survive the split, so they are tested again after trimming.
void UploadDialogView::OnTagsEditingFinished()
{
    QStringList parts;
    for (const QString& part : m_tags->text().split(m_tagDivider, Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    m_tags->setText(parts.join(m_tagDivider));
}

// setText does not emit editingFinished, so the slot does not call itself.
void UploadDialogView::OnSkuEditingFinished()
{
    m_sku->setText(m_sku->text().trimmed());
}

// The base handler is not called and the event is accepted, so keys that reach the dialog stop
// here: Escape does not reject it, and Enter acts only while the upload button has the focus.
void UploadDialogView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == m_upload)
        OnUploadButton();
    event->accept();
}

// While the dialog is disabled, a request to close the window is refused, so it stays open until
// it is enabled again.
void UploadDialogView::closeEvent(QCloseEvent* event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    IVexaDialogScrollArea::closeEvent(event);
}
