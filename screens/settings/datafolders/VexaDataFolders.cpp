#include "screens/settings/datafolders/VexaDataFolders.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const QString kVxmKey = QStringLiteral("VXMDir");
const QString kCacheKey = QStringLiteral("ImgProcCacheDir");

// The data paths' own stripping makes registry keys with "\" separators,
// which name no folder here; the fields keep "/" and only lose trailing ones.
QString Stripped(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A different folder, not only a different spelling of the same one.
bool IsOtherFolder(const QString& oldFolder, const QString& newFolder)
{
    return !oldFolder.isEmpty() && !DataPaths::IsSameFile(oldFolder, newFolder);
}

} // namespace

VexaDataFolders::VexaDataFolders(QWidget* parent, std::shared_ptr<TemporaryStorage> storage, bool asWindow)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_storage(std::move(storage))
{
    m_ui.setupUi(this);
    if (asWindow)
        setWindowFlags(Qt::Window);
    SetContent(m_ui.frMain);
    ConnectSignals();
}

VexaDataFolders::~VexaDataFolders() = default;

bool VexaDataFolders::IsFolderUsable(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isWritable())
        return false;
    // A fixed probe name would remove an operator's folder of that name.
    QTemporaryDir probe(folder + QStringLiteral("/RevidovuzTemp-XXXXXX"));
    if (!probe.isValid())
        return false;
    QFile file(probe.filePath(QStringLiteral("0.tmp")));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 written = file.write("abc", 3);
    file.close();
    file.remove();
    return written == 3 && probe.remove();
}

bool VexaDataFolders::CheckFolders()
{
    for (const QString& folder : {DataPaths::VXMDir(), DataPaths::CacheDir()}) {
        if (!IsFolderUsable(folder)) {
            ShowCantAccessPath(folder);
            return false;
        }
    }
    return true;
}

void VexaDataFolders::ShowPathMessage(const char* key, const QString& path)
{
    RunOnGuiThread([&] {
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QString::fromLatin1(key)).replace(QLatin1String("%1"), path));
        ExecMessageBox(&box);
    });
}

void VexaDataFolders::ShowCantAccessPath(const QString& folder)
{
    ShowPathMessage("#CantAccessPath", folder);
}

bool VexaDataFolders::AskUntilExists(QWidget* parent, const std::function<QString()>& folder)
{
    // The folder is computed afresh each round: the dialog may move it.
    for (;;) {
        const QString path = folder();
        if (FileUtils::EnsureDir(path))
            return true;
        ShowCantAccessPath(path);
        bool accepted = false;
        if (!RunOnGuiThread([&] {
                VexaDataFolders dialog(parent, nullptr, false);
                accepted = dialog.exec() == QDialog::Accepted;
            }))
            return false;
        if (!accepted)
            return false;
    }
}

bool VexaDataFolders::AskFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::VXMDir(); });
}

bool VexaDataFolders::AskView3DFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::View3D(); });
}

bool VexaDataFolders::AskFullBodyFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::FullBody(); });
}

bool VexaDataFolders::AskHeadScansFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::HeadScans(); });
}

bool VexaDataFolders::AskScansFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::Scans(); });
}

bool VexaDataFolders::AskImportedModelsFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::ImportedModels(); });
}

bool VexaDataFolders::AskTurntableScansFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::TurntableScans(); });
}

bool VexaDataFolders::AskCacheFolder(QWidget* parent)
{
    return AskUntilExists(parent, [] { return DataPaths::CacheDir(); });
}

void VexaDataFolders::SetDefaultTitle()
{
    FillFolders();
}

void VexaDataFolders::FillFolders()
{
    m_ui.txtCacheFolder->setText(Stripped(DataPaths::CacheDir()));
    m_ui.txtVXMFolder->setText(Stripped(DataPaths::VXMDir()));
}

void VexaDataFolders::ApplyStyle()
{
    ApplyWhitePanelStyle(m_ui.frMain);
    ApplyLightPanelStyle(m_ui.frButtons);
    ApplyButtonStyle(m_ui.btnBrowsVXMFolder, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_ui.btnBrowseCacheFolder, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_ui.btnCancel, ButtonStyleWhiteBordered);
    ApplyIconSizeStyle(m_ui.frUp);
}

void VexaDataFolders::FitToScreen()
{
    // On the content: the base fit starts the dialog itself from no limits.
    m_ui.frMain->setMinimumWidth(120 * QFontMetrics(m_ui.txtCacheFolder->font()).averageCharWidth());
    IVexaDialogWidget::FitToScreen();
}

void VexaDataFolders::ConnectSignals()
{
    connect(m_ui.btnOk, &QPushButton::clicked, this, &VexaDataFolders::SetPaths);
    connect(m_ui.btnCancel, &QPushButton::clicked, this, &VexaDataFolders::reject);
    connect(m_ui.btnBrowsVXMFolder, &QPushButton::clicked, this, &VexaDataFolders::OnBrowseVXMFolderClicked);
    connect(m_ui.btnBrowseCacheFolder, &QPushButton::clicked, this, &VexaDataFolders::OnBrowseCacheFolderClicked);
    connect(m_ui.btnResetVXM, &QToolButton::clicked, this, &VexaDataFolders::OnResetVXMClicked);
    connect(m_ui.btnResetCache, &QToolButton::clicked, this, &VexaDataFolders::OnResetCacheClicked);
}

void VexaDataFolders::Browse(QLineEdit* field, const char* caption)
{
    const QString start = Stripped(field->text());
    field->setText(start);
    const QString chosen =
        FileDialogs::GetExistingDirectory(this, QCoreApplication::translate("VexaDataFolders", caption), start);
    if (!chosen.isEmpty())
        field->setText(Stripped(chosen));
}

void VexaDataFolders::OnBrowseVXMFolderClicked()
{
    Browse(m_ui.txtVXMFolder, QT_TRANSLATE_NOOP("VexaDataFolders", "Choose vxm directory"));
}

void VexaDataFolders::OnBrowseCacheFolderClicked()
{
    Browse(m_ui.txtCacheFolder, QT_TRANSLATE_NOOP("VexaDataFolders", "Choose cache directory"));
}

void VexaDataFolders::OnResetVXMClicked()
{
    m_ui.txtVXMFolder->setText(Stripped(DataPaths::DocumentsRoot()));
}

void VexaDataFolders::OnResetCacheClicked()
{
    m_ui.txtCacheFolder->setText(Stripped(DataPaths::DataRoot(QStringLiteral("Cache"))));
}

void VexaDataFolders::SetPaths()
{
    const QString storedVxm = DataPaths::VXMDir();
    const QString storedCache = DataPaths::CacheDir();
    // Both are applied, so a good folder is kept although the other one fails.
    const bool vxmApplied = ApplyVXMFolder();
    if (!vxmApplied)
        m_ui.txtVXMFolder->setText(Stripped(storedVxm));
    const bool cacheApplied = ApplyCacheFolder();
    if (!cacheApplied)
        m_ui.txtCacheFolder->setText(Stripped(storedCache));
    if (!vxmApplied || !cacheApplied)
        return;
    SyncWithConfiguredFolders(ExportSettingsRegistry());
    accept();
}

bool VexaDataFolders::ApplyVXMFolder()
{
    const QString oldFolder = DataPaths::VXMDir();
    if (m_ui.txtVXMFolder->text().isEmpty())
        return false;
    const QString folder = Stripped(m_ui.txtVXMFolder->text());
    m_ui.txtVXMFolder->setText(folder);
    PathRegistry& registry = ExportSettingsRegistry();
    if (!IsFolderUsable(folder)) {
        ShowCantAccessPath(folder);
        m_ui.txtVXMFolder->setFocus();
        if (!DataPaths::IsSameFile(oldFolder, folder))
            registry.UnRegisterPath(folder);
        return false;
    }
    if (IsOtherFolder(oldFolder, folder))
        registry.UnRegisterPath(oldFolder);
    UserSettings::Instance()->SetValue(kVxmKey, folder);
    registry.RegisterPath(folder);
    return true;
}

bool VexaDataFolders::ApplyCacheFolder()
{
    const QString oldFolder = DataPaths::CacheDir();
    const QString folder = Stripped(m_ui.txtCacheFolder->text());
    if (folder.isEmpty())
        return false;
    m_ui.txtCacheFolder->setText(folder);
    PathRegistry& registry = ExportSettingsRegistry();
    if (!IsFolderUsable(folder)) {
        ShowCantAccessPath(folder);
        m_ui.txtCacheFolder->setFocus();
        registry.UnRegisterPath(folder);
        return false;
    }
    // Stored first, so that the temporary folder is made in the new folder.
    UserSettings::Instance()->SetValue(kCacheKey, folder);
    if (m_storage) {
        const std::shared_ptr<VexaImgProc::ImgProcLib> lib = VexaImgProc::GetImgProcLib();
        if (lib)
            lib->Caches().CloseAll();
        if (!m_storage->Create()) {
            ShowPathMessage("#ErrorTempDirectoryAccess", folder);
            m_ui.txtCacheFolder->setFocus();
            if (!DataPaths::IsSameFile(oldFolder, folder))
                registry.UnRegisterPath(folder);
            UserSettings::Instance()->SetValue(kCacheKey, oldFolder);
            return false;
        }
        const std::shared_ptr<vstreams::ITempFolder> temp = m_storage->Get();
        if (lib && temp) {
            lib->Caches().SetCacheFolder(QString::fromStdString(temp->Path()));
            lib->Reset();
        }
    }
    if (IsOtherFolder(oldFolder, folder))
        registry.UnRegisterPath(oldFolder);
    registry.RegisterPath(folder);
    return true;
}
