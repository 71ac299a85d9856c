/*
 * Edits the angles and output folders of a multiple-angle export and keeps the folder registry in
 * step with them. Init loads a stored record into the rows, and GetAngles reads them back in the
 * same order. Between the two, the browse handlers swap folders by releasing the old path, storing
 * the new one and registering it. m_defaultPath mirrors the text field, which the edit handlers
 * copy into it. Changes that affect the surrounding dialog leave as signals: whether any angle is
 * set, and whether the reset button should show.
 */
#include "screens/exportdialog/photo/MultipleAnglesWidget.h"

#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/exportdialog/photo/AngleBrowseWidget.h"
#include "screens/exportdialog/photo/ExportPhotoResources.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/style/InvalidMark.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A resource path, found only after InitExportPhotoResources has registered the icons.
const char* const kReadyIcon = ":/Revidovuz/icons/grey/export/folder_ready.svg";

QString FormTr(const char* text)
{
    return QCoreApplication::translate("MultipleAngles", text);
}

bool IsExistingDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

MultipleAnglesWidget::MultipleAnglesWidget(QWidget* parent)
    : QFrame(parent)
{
    // Must run before the icon is loaded further down.
    InitExportPhotoResources();
    setObjectName(QStringLiteral("MultipleAngles"));
    resize(515, 79);
    BuildForm();
    // clicked is emitted for the user's clicks but not by setChecked, so Init has to call the slot
    // itself.
    connect(m_chBSelectFolder, &QCheckBox::clicked, this, &MultipleAnglesWidget::OnSelectAllFoldersChecked);
    connect(m_pBDefaultPath, &QPushButton::clicked, this, &MultipleAnglesWidget::OnDefaultPathFolderClicked);
    connect(m_txtDefaultPath, &QLineEdit::editingFinished, this,
            &MultipleAnglesWidget::OnDefaultFolderEditingFinished);
    connect(m_txtDefaultPath, &QLineEdit::textChanged, this, &MultipleAnglesWidget::OnDefaultPathChanged);

    m_lblPath->setPixmap(LoadSvgPixmap(QLatin1String(kReadyIcon), QSize()));

    // The cast relies on BuildForm having given this frame a QHBoxLayout; the two must change
    // together.
    auto* anglesLayout = static_cast<QHBoxLayout*>(m_frAngles->layout());
    for (int i = 0; i < kRowCount; ++i) {
        auto* row = new AngleBrowseWidget(m_frAngles);
        // Reports on all rows together: clearing one angle still sends true while another row has
        // one.
        connect(row, &AngleBrowseWidget::SignalAngleChanged, this,
                [this] { emit MultipleAnglesChanged(HasAnyAngle()); });
        connect(row, &AngleBrowseWidget::SignalFolderClicked, this, &MultipleAnglesWidget::OnFolderClicked);
        m_rows.push_back(row);
        anglesLayout->addWidget(row);
    }
    emit MultipleAnglesChanged(HasAnyAngle());

    ApplyWhiteLineEditStyle(m_txtDefaultPath);
    ApplyBorderlessStyle(m_txtDefaultPath);
    ApplyButtonStyle(m_pBDefaultPath, ButtonStyleGrey);
    ApplyWhiteFrameStyle(m_frDefaultPath);
    ApplyWhiteLabelStyle(m_lblPath);
    // Grows to the hint but never shrinks: a hint of 600 x 60 against the current 515 x 79 gives
    // 600 x 79.
    resize(sizeHint().expandedTo(size()));
}

void MultipleAnglesWidget::BuildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_frAngles = new QFrame(this);
    m_frAngles->setObjectName(QStringLiteral("frAngles"));
    auto* anglesLayout = new QHBoxLayout(m_frAngles);
    anglesLayout->setContentsMargins(0, 0, 0, 0);
    anglesLayout->setSpacing(20);
    layout->addWidget(m_frAngles);

    m_frDefaultPath = new QFrame(this);
    m_frDefaultPath->setObjectName(QStringLiteral("frDefaultPath"));
    auto* pathLayout = new QHBoxLayout(m_frDefaultPath);
    pathLayout->setContentsMargins(8, 2, 2, 2);
    m_lblPath = new QLabel(m_frDefaultPath);
    m_lblPath->setObjectName(QStringLiteral("lblPath"));
    m_txtDefaultPath = new QLineEdit(m_frDefaultPath);
    m_txtDefaultPath->setObjectName(QStringLiteral("txtDefaultPath"));
    // The surrounding frame stands in for the field's own border and is also what carries the
    // invalid mark.
    m_txtDefaultPath->setFrame(false);
    m_txtDefaultPath->setFocusPolicy(Qt::StrongFocus);
    m_pBDefaultPath = new QPushButton(FormTr("Browse..."), m_frDefaultPath);
    m_pBDefaultPath->setObjectName(QStringLiteral("pBDefaultPath"));
    m_pBDefaultPath->setMinimumSize(100, 36);
    pathLayout->addWidget(m_lblPath);
    pathLayout->addWidget(m_txtDefaultPath, 1);
    pathLayout->addWidget(m_pBDefaultPath);
    layout->addWidget(m_frDefaultPath);

    // Created without a parent; addLayout below hands it to the main layout.
    auto* checkRow = new QHBoxLayout;
    m_chBSelectFolder = new QCheckBox(FormTr("Select folders for each angle"), this);
    m_chBSelectFolder->setObjectName(QStringLiteral("chBSelectFolder"));
    checkRow->addWidget(m_chBSelectFolder);
    checkRow->addStretch(1);
    layout->addLayout(checkRow);
}

// Loads the default folder, the rows and the checkbox in turn. Stored folders that no longer exist
// still appear in their fields.
void MultipleAnglesWidget::Init(const ExportPhotoSettings& settings)
{
    PathRegistry& registry = ExportSettingsRegistry();
    if (IsExistingDirectory(settings.defaultPath))
        registry.RegisterPath(settings.defaultPath);
    SetDefaultPath(settings.defaultPath);

    if (settings.aspects.empty()) {
        // With no stored rows the angles are spread evenly over the circle: 0, 60, 120, 180, 240
        // and 300.
        for (int i = 0; i < kRowCount; ++i) {
            m_rows[size_t(i)]->SetAngle(i * 60);
            m_rows[size_t(i)]->ResetFolder();
        }
    } else {
        // The shorter list decides: of eight stored entries the first six are used, while four
        // entries leave the last two rows untouched.
        const size_t count = std::min(settings.aspects.size(), m_rows.size());
        for (size_t i = 0; i < count; ++i) {
            const AngleFolder& entry = settings.aspects[i];
            AngleBrowseWidget* row = m_rows[i];
            // A stored -1 means the row had no angle; the row then keeps what it currently shows.
            if (entry.angle >= 0)
                row->SetAngle(entry.angle);
            if (entry.path.isEmpty()) {
                row->ResetFolder();
                continue;
            }
            // A folder gone since it was stored is shown, not counted.
            if (IsExistingDirectory(entry.path))
                registry.RegisterPath(entry.path);
            row->SetFolder(entry.path);
        }
    }
    m_chBSelectFolder->setChecked(settings.allFoldersSelected);
    // Updates the browse buttons, which setChecked alone does not do.
    OnSelectAllFoldersChecked(settings.allFoldersSelected);
    // Overrides the signal just sent by the slot, so the reset button starts hidden; the dialog's
    // own layout pass decides when it appears.
    emit ResetToDefaultFolders(false);
}

// Rows without an angle are included, so an entry's index is its row number, as Init expects.
std::vector<AngleFolder> MultipleAnglesWidget::GetAngles() const
{
    std::vector<AngleFolder> angles;
    for (const AngleBrowseWidget* row : m_rows) {
        AngleFolder entry;
        entry.path = row->GetFolder();
        QString text = row->GetAngleText();
        if (text.isEmpty()) {
            entry.angle = -1;
        } else {
            text.remove(QChar(0x00B0));
            // "60°" gives 60. A lone degree sign gives 0, and so does text that is not a number;
            // only a wholly empty field gives -1.
            entry.angle = text.isEmpty() ? 0 : text.toInt();
        }
        angles.push_back(entry);
    }
    return angles;
}

void MultipleAnglesWidget::SetDefaultPath(const QString& path)
{
    m_defaultPath = path;
    // setText also triggers OnDefaultPathChanged, which writes the same text back to
    // m_defaultPath.
    m_txtDefaultPath->setText(path);
}

bool MultipleAnglesWidget::IsSelectAllChecked() const
{
    return m_chBSelectFolder->isChecked();
}

// Uses the same emptiness test as GetAngles, so true means at least one entry there has an angle
// other than the -1 of an empty field.
bool MultipleAnglesWidget::HasAnyAngle() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const AngleBrowseWidget* row) { return !row->GetAngleText().isEmpty(); });
}

bool MultipleAnglesWidget::ValidateAngleFolders()
{
    const bool perAngle = IsSelectAllChecked();
    bool valid = true;
    for (AngleBrowseWidget* row : m_rows) {
        const QString folder = row->GetFolder();
        // A row fails only if per-angle folders are on and it has both an angle and a folder that
        // is not a directory. An empty folder passes, since the default one is used for it. With
        // the checkbox off, every row's error is cleared.
        const bool fails = perAngle && !row->GetAngleText().isEmpty() && !folder.isEmpty()
                           && !QFileInfo(folder).isDir();
        row->SetError(fails);
        // The loop does not stop at the first failure, so each row's mark is refreshed.
        valid = valid && !fails;
    }
    return valid;
}

bool MultipleAnglesWidget::ValidateDefaultPath()
{
    const bool valid = IsExistingDirectory(m_txtDefaultPath->text());
    if (valid)
        ClearInvalidMark(m_frDefaultPath);
    else
        MarkInvalid(m_frDefaultPath);
    return valid;
}

bool MultipleAnglesWidget::ValidateAll()
{
    // Both results are taken before they are combined; a direct && would skip the default folder's
    // mark when a row fails.
    const bool angles = ValidateAngleFolders();
    const bool defaultPath = ValidateDefaultPath();
    return angles && defaultPath;
}

void MultipleAnglesWidget::UnregisterAngleFolders()
{
    if (!IsSelectAllChecked())
        return;
    PathRegistry& registry = ExportSettingsRegistry();
    for (AngleBrowseWidget* row : m_rows) {
        // The path must be released before ResetFolder clears it from the row.
        registry.UnRegisterPath(row->GetFolder());
        row->ResetFolder();
    }
}

void MultipleAnglesWidget::SetBrowseButtonsVisible(bool visible)
{
    for (AngleBrowseWidget* row : m_rows)
        row->SetBrowseVisible(visible);
}

// Unchecking hides the browse buttons but leaves the rows' folders in place, so checking again
// brings them back into use.
void MultipleAnglesWidget::OnSelectAllFoldersChecked(bool checked)
{
    SetBrowseButtonsVisible(checked);
    emit ResetToDefaultFolders(checked);
}

QString MultipleAnglesWidget::ChooseFolder(const QString& startPath)
{
    QString start = startPath;
    // Climbs to the nearest existing folder: if only "/a" exists, "/a/b/c" becomes "/a/b" and then
    // "/a".
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const QString parent = QFileInfo(start).path();
        // A root is its own parent. Without this stop, a path on a missing drive would loop
        // forever.
        if (parent == start)
            break;
        start = parent;
    }
    return FileDialogs::GetExistingDirectory(this, TranslatorMessage::Tr(QStringLiteral("#ChooseExportedImagePath")),
                                             start);
}

void MultipleAnglesWidget::OnFolderClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot
    // returns without doing anything.
    auto* row = qobject_cast<AngleBrowseWidget*>(sender());
    if (!row)
        return;
    // A row without a folder starts browsing from the default one.
    const QString start = row->GetFolder().isEmpty() ? m_defaultPath : row->GetFolder();
    const QString chosen = ChooseFolder(start);
    // Covers cancelling too: the empty result is no directory, and the row keeps its folder and
    // registration.
    if (!IsExistingDirectory(chosen))
        return;
    PathRegistry& registry = ExportSettingsRegistry();
    // Done while the row still holds the old folder, which SetFolder replaces.
    registry.UnRegisterPath(row->GetFolder());
    row->SetFolder(chosen);
    registry.RegisterPath(chosen);
    // Refreshes all marks, so a red border goes away as soon as a usable folder is chosen.
    ValidateAll();
}

void MultipleAnglesWidget::OnDefaultPathFolderClicked()
{
    const QString chosen = ChooseFolder(m_defaultPath);
    if (chosen.isEmpty())
        return;
    PathRegistry& registry = ExportSettingsRegistry();
    // Has to precede SetDefaultPath, which overwrites the old path.
    registry.UnRegisterPath(m_defaultPath);
    SetDefaultPath(chosen);
    registry.RegisterPath(chosen);
    ValidateAll();
}

void MultipleAnglesWidget::OnDefaultFolderEditingFinished()
{
    m_defaultPath = m_txtDefaultPath->text();
}

// Runs on each change of the text, so an OK reads the typed path even if editing was never
// finished with Enter or a focus change.
void MultipleAnglesWidget::OnDefaultPathChanged()
{
    m_defaultPath = m_txtDefaultPath->text();
}
