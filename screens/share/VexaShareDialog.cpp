/*
 * Builds one form for posts to several networks and adapts it in Configure, which picks the
 * header, default texts, visible sections and length limits. Configure must run before the dialog
 * is shown for a given network; until then the texts are empty and unlimited. Edits reach Limit
 * through the change signals of the title and description boxes, and Limit cuts what exceeds the
 * stored maximum. Share gathers the boxes into a SharingData, emits it and accepts; Cancel rejects
 * without emitting.
 */
#include "screens/share/VexaShareDialog.h"

#include "screens/share/ShareDialogStyle.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaShareDialog";

// Looks texts up in this dialog's own context. The default texts in Configure come from
// TranslatorMessage::Tr instead, which takes keys such as "fb_description", so the two are not
// interchangeable.
QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QString EditStyle()
{
    return QStringLiteral("QPlainTextEdit { border: 1px solid lightgray; border-radius: 12px; background: white; }");
}

QLabel* FieldLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(11);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(140, 150, 149); border: none;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPlainTextEdit* TextBox(const QString& name, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setStyleSheet(EditStyle());
    return edit;
}

} // namespace

VexaShareDialog::VexaShareDialog(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    // A queued connection has to copy the signal's argument into an event, which Qt can do only
    // for a registered type. Without this, a queued receiver of shareClick would not be called.
    qRegisterMetaType<SharingData>("SharingData");
    setObjectName(QStringLiteral("VexaShareDialog"));
    resize(396, 551);
    // Has to precede the connections, which use the buttons and text boxes made by BuildForm. The
    // limits are still 0 at this point, so early changes of text are left alone.
    SetContent(BuildForm());
    connect(m_btnShare, &QPushButton::clicked, this, &VexaShareDialog::onShareClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &VexaShareDialog::onCancelClick);
    connect(m_txtDescr, &QPlainTextEdit::textChanged, this, &VexaShareDialog::onDescrChanged);
    connect(m_txtTitle, &QPlainTextEdit::textChanged, this, &VexaShareDialog::onTitleChanged);
}

// Creates the widgets under Qt parents, which delete them with the dialog. The title and account
// sections each get a container of their own, kept in a member, so that Configure can hide a label
// and its box together.
QWidget* VexaShareDialog::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    mainWidget->setStyleSheet(sharestyle::MainFrameStyle(mainWidget->objectName()));
    dialogLayout->addWidget(mainWidget);
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(3, 3, 3, 3);
    mainLayout->setSpacing(0);

    auto* wgtTitle = new QWidget(mainWidget);
    wgtTitle->setObjectName(QStringLiteral("wgtTitle"));
    wgtTitle->setAttribute(Qt::WA_StyledBackground);
    wgtTitle->setStyleSheet(sharestyle::TitleBarStyle(wgtTitle->objectName()));
    auto* titleLayout = new QVBoxLayout(wgtTitle);
    titleLayout->setContentsMargins(0, 15, 0, 15);
    // Stands until Configure sets a header, and remains if Configure is first called with an
    // unknown network.
    m_lblTitle = new QLabel(QStringLiteral("Share to SketchFab"), wgtTitle);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_lblTitle->font();
    titleFont.setPointSize(14);
    m_lblTitle->setFont(titleFont);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setStyleSheet(QStringLiteral("border: none;"));
    titleLayout->addWidget(m_lblTitle);
    mainLayout->addWidget(wgtTitle);

    auto* frame = new QWidget(mainWidget);
    frame->setObjectName(QStringLiteral("frame"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(15, 15, 15, 15);
    frameLayout->setSpacing(15);

    m_wgtPostTitle = new QWidget(frame);
    m_wgtPostTitle->setObjectName(QStringLiteral("wgtPostTitle"));
    auto* postTitle = new QVBoxLayout(m_wgtPostTitle);
    postTitle->setContentsMargins(0, 0, 0, 0);
    postTitle->addWidget(FieldLabel(QStringLiteral("lblPostTitle"), Tr("TITLE:"), m_wgtPostTitle));
    m_txtTitle = TextBox(QStringLiteral("txtTitle"), m_wgtPostTitle);
    postTitle->addWidget(m_txtTitle);
    frameLayout->addWidget(m_wgtPostTitle);

    auto* wgtPostDesc = new QWidget(frame);
    wgtPostDesc->setObjectName(QStringLiteral("wgtPostDesc"));
    auto* postDesc = new QVBoxLayout(wgtPostDesc);
    postDesc->setContentsMargins(0, 0, 0, 0);
    postDesc->addWidget(FieldLabel(QStringLiteral("lblDesc"), Tr("DESCRIPTION:"), wgtPostDesc));
    m_txtDescr = TextBox(QStringLiteral("txtDescr"), wgtPostDesc);
    postDesc->addWidget(m_txtDescr);
    frameLayout->addWidget(wgtPostDesc);

    m_wgtSfAccount = new QWidget(frame);
    m_wgtSfAccount->setObjectName(QStringLiteral("wgtSfAccount"));
    auto* account = new QVBoxLayout(m_wgtSfAccount);
    account->setContentsMargins(0, 0, 0, 0);
    auto* lblToken = new QLabel(Tr("Enter your SketchFab API Token"), m_wgtSfAccount);
    lblToken->setObjectName(QStringLiteral("lblSFApiToken"));
    account->addWidget(lblToken);
    m_txtApiToken = TextBox(QStringLiteral("txtApiToken"), m_wgtSfAccount);
    m_txtApiToken->setPlaceholderText(Tr("Sketchfab API token from your profile"));
    account->addWidget(m_txtApiToken);
    auto* privacy = new QWidget(m_wgtSfAccount);
    privacy->setObjectName(QStringLiteral("widget"));
    auto* privacyLayout = new QHBoxLayout(privacy);
    privacyLayout->setContentsMargins(0, 0, 0, 0);
    const QString whiteButton = QStringLiteral(
        "QPushButton { background-color: white; color: rgb(22, 113, 184); border: 1px solid rgb(22, 113, 184); }");
    for (const auto& button : {std::make_pair("btnLeft", "Public"), std::make_pair("btnRight", "Private")}) {
        auto* push = new QPushButton(Tr(button.second), privacy);
        push->setObjectName(QString::fromLatin1(button.first));
        push->setStyleSheet(whiteButton);
        privacyLayout->addWidget(push);
    }
    account->addWidget(privacy);
    auto* lblNote = new QLabel(Tr("Note: Private sharing works only for PRO Sketchfab accounts "), m_wgtSfAccount);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: red; border: none;"));
    lblNote->setWordWrap(true);
    account->addWidget(lblNote);
    frameLayout->addWidget(m_wgtSfAccount);

    auto* wgtButtons = new QWidget(frame);
    wgtButtons->setObjectName(QStringLiteral("wgtButtons"));
    auto* buttons = new QHBoxLayout(wgtButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_btnShare = new QPushButton(Tr("Share"), wgtButtons);
    m_btnShare->setObjectName(QStringLiteral("btnShare"));
    m_btnCancel = new QPushButton(Tr("Cancel"), wgtButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_btnShare);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    frameLayout->addWidget(wgtButtons);
    mainLayout->addWidget(frame);
    return mainWidget;
}

// Gives the text boxes fixed heights, so extra room does not stretch them; longer text scrolls
// inside. Needs the widgets from BuildForm, and its pixel size overrides the title's 14 point
// font.
void VexaShareDialog::ApplyStyle()
{
    const SizesParams& sizes = Settings::Sizes();
    AppendStyleSheet(m_lblTitle, QStringLiteral("font-size: %1px;").arg(sizes.LargeTextPx));
    setFixedWidth(sizes.MessageBoxWidth);
    m_txtTitle->setFixedHeight(sizes.ShareDialogTextHeight);
    m_txtApiToken->setFixedHeight(sizes.ShareDialogTextHeight);
    m_txtDescr->setFixedHeight(sizes.ShareDialogDescriptionHeight);
}

// Can be called again for another network: limits, texts and section visibility are reset before
// the switch, so nothing of the previous choice carries over. An unknown number is stored as well,
// and gets the plain default texts, a visible title and no limits.
void VexaShareDialog::Configure(int network)
{
    m_network = network;
    QString title = QStringLiteral("Title");
    QString description = QStringLiteral("Description");
    QString header;
    m_titleLimit = 0;
    m_descriptionLimit = 0;
    m_wgtSfAccount->setVisible(false);
    m_wgtPostTitle->setVisible(true);
    switch (network) {
    case Facebook:
        header = QStringLiteral("Share to Facebook");
        m_wgtPostTitle->setVisible(false);
        description = TranslatorMessage::Tr(QStringLiteral("fb_description"));
        break;
    case Twitter:
        header = QStringLiteral("Share to Twitter");
        // The limit holds for the default text too: a translated description of 150 characters
        // would be cut to its first 140 when it is set below.
        m_descriptionLimit = 140;
        m_wgtPostTitle->setVisible(false);
        description = TranslatorMessage::Tr(QStringLiteral("twt_description"));
        break;
    case Sketchfab:
        header = QStringLiteral("Share to SketchFab");
        title = TranslatorMessage::Tr(QStringLiteral("sf_title"));
        description = TranslatorMessage::Tr(QStringLiteral("sf_description"));
        m_titleLimit = 48;
        m_descriptionLimit = 1024;
        break;
    default:
        break;
    }
    // Must come after the switch, because setting a text raises its change signal and Limit then
    // applies the new maximum. Text the user typed earlier is replaced. The title box is filled
    // even when its section is hidden.
    m_txtTitle->setPlainText(title);
    m_txtDescr->setPlainText(description);
    // An unknown network leaves the header empty here, and the label keeps its previous text.
    if (!header.isEmpty())
        m_lblTitle->setText(header);
}

// Keeps the start of the text and drops the rest, wherever the new characters went in: with a
// limit of 48, typing one at the front of 48 pushes out the last. A limit of 0 means unlimited.
// Length is counted in UTF-16 units, so most emoji count as two.
void VexaShareDialog::Limit(QPlainTextEdit* edit, int limit)
{
    if (limit <= 0)
        return;
    const QString text = edit->toPlainText();
    if (text.size() <= limit)
        return;
    // Setting the cut text raises the change signal once more; it is within
    // the limit then, so the second check leaves it alone.
    edit->setPlainText(text.left(limit));
    // Setting the text puts the cursor back at the start; without this move the next key typed
    // would land in front of the text.
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
}

void VexaShareDialog::onTitleChanged()
{
    Limit(m_txtTitle, m_titleLimit);
}

void VexaShareDialog::onDescrChanged()
{
    Limit(m_txtDescr, m_descriptionLimit);
}

// Reads the boxes whether their section is visible or not, so for Twitter the title is still the
// "Title" that Configure put there. The file path of the record is not set here, and empty texts
// are passed on as they are.
void VexaShareDialog::onShareClick()
{
    SharingData data;
    data.title = m_txtTitle->toPlainText();
    data.description = m_txtDescr->toPlainText();
    data.apiToken = m_txtApiToken->toPlainText();
    emit shareClick(data);
    accept();
}

void VexaShareDialog::onCancelClick()
{
    reject();
}
