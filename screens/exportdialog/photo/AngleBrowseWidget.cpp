/*
 * Pairs a validated degree field with a folder button and reports changes to its owner through two
 * signals. Typed text passes the validator, is announced on each change and gets its degree sign
 * when editing ends. The button only announces a click; the owner picks the folder and hands it
 * back through SetFolder, and whether a folder is stored decides the icon.
 */
#include "screens/exportdialog/photo/AngleBrowseWidget.h"

#include "screens/exportdialog/photo/ExportPhotoResources.h"
#include "widgets/style/InvalidMark.h"
#include "widgets/style/StyleAppliers.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

const QString kDegree = QStringLiteral("\u00B0");
const char* const kReadyIcon = ":/Revidovuz/icons/grey/export/folder_ready.svg";
const char* const kFocusedIcon = ":/Revidovuz/icons/grey/export/folder_focused.svg";
const char* const kCheckedIcon = ":/Revidovuz/icons/grey/export/folder_checked.svg";
const QSize kIconSize(22, 22);

} // namespace

AngleBrowseWidget::AngleBrowseWidget(QWidget* parent)
    : QFrame(parent)
{
    InitExportPhotoResources();
    setObjectName(QStringLiteral("AngleBrowseWidget"));
    resize(97, 44);
    setMinimumHeight(44);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(m_frame);
    auto* layout = new QHBoxLayout(m_frame);
    layout->setContentsMargins(6, 1, 1, 1);
    layout->setSpacing(0);
    m_txtAngle = new QLineEdit(m_frame);
    m_txtAngle->setObjectName(QStringLiteral("txtAngle"));
    m_txtAngle->setFrame(false);
    m_txtAngle->setFocusPolicy(Qt::StrongFocus);
    m_btnBrowse = new QToolButton(m_frame);
    m_btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    m_btnBrowse->setMinimumSize(41, 42);
    m_btnBrowse->setAutoRaise(true);
    m_btnBrowse->setIconSize(kIconSize);
    layout->addWidget(m_txtAngle);
    layout->addWidget(m_btnBrowse);

    // 0..359 without leading zeros, optionally one trailing degree sign; an
    // empty text and the sign alone are allowed while typing.
    const QRegularExpression pattern(
        QStringLiteral("(?:35[0-9]|3[0-5][0-9]|[12][0-9][0-9]|[1-9][0-9]|[0-9])?\u00B0?$"));
    // Keys that would break the pattern are refused: after "36" a further "0" is not taken, since
    // 360 is out of range. The field owns the validator.
    m_txtAngle->setValidator(new QRegularExpressionValidator(pattern, m_txtAngle));

    connect(m_btnBrowse, &QToolButton::clicked, this, &AngleBrowseWidget::SignalFolderClicked);
    // textChanged also fires for changes made in code, so SetAngle and the added degree sign emit
    // SignalAngleChanged too.
    connect(m_txtAngle, &QLineEdit::textChanged, this, &AngleBrowseWidget::SignalAngleChanged);
    connect(m_txtAngle, &QLineEdit::editingFinished, this, &AngleBrowseWidget::OnAngleEditingFinished);
    m_btnBrowse->hide();

    ApplyWhiteLineEditStyle(m_txtAngle);
    ApplyBorderlessStyle(m_txtAngle);
    ApplyLightPanelStyle(m_btnBrowse);
    ApplyWhiteFrameStyle(m_frame);
}

// While the user is still typing, the sign may be missing, and the text may be empty or the sign
// alone, so callers must handle these before converting to a number.
QString AngleBrowseWidget::GetAngleText() const
{
    return m_txtAngle->text();
}

// The number is neither checked nor wrapped here, so callers pass 0 to 359; 90 becomes "90°".
void AngleBrowseWidget::SetAngle(int degrees)
{
    m_txtAngle->setText(QString::number(degrees) + kDegree);
}

void AngleBrowseWidget::SetFolder(const QString& path)
{
    m_folder = path;
    UpdateIcon();
    m_btnBrowse->show();
}

void AngleBrowseWidget::ResetFolder()
{
    m_folder.clear();
    UpdateIcon();
    m_btnBrowse->show();
}

void AngleBrowseWidget::SetError(bool error)
{
    if (error)
        MarkInvalid(m_frame);
    else
        ClearInvalidMark(m_frame);
}

void AngleBrowseWidget::SetBrowseVisible(bool visible)
{
    m_btnBrowse->setVisible(visible);
}

// The endsWith test keeps repeated calls from doubling the sign: "45" becomes "45°" and then stays
// so. An empty field stays empty.
void AngleBrowseWidget::OnAngleEditingFinished()
{
    const QString text = m_txtAngle->text();
    if (!text.isEmpty() && !text.endsWith(kDegree))
        m_txtAngle->setText(text + kDegree);
}

void AngleBrowseWidget::UpdateIcon()
{
    QIcon icon;
    // An empty folder, also one passed to SetFolder, gives the ready icon.
    icon.addFile(QLatin1String(m_folder.isEmpty() ? kReadyIcon : kCheckedIcon), kIconSize, QIcon::Normal, QIcon::Off);
    icon.addFile(QLatin1String(kFocusedIcon), kIconSize, QIcon::Active, QIcon::Off);
    m_btnBrowse->setIcon(icon);
}
