#include "screens/settings/datafolders/VexaDataFolders.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VexaDataFolders::VexaDataFolders(QWidget* parent, std::shared_ptr<TemporaryStorage> storage, bool startUp)
    : QDialog(parent)
    , m_storage(std::move(storage))
    , m_startUp(startUp)
{
    setObjectName(QStringLiteral("VexaDataFolders"));
    setWindowTitle(GetApplicationName());
    auto* layout = new QGridLayout(this);
    const auto addRow = [&](int row, const char* label, const QString& folder) {
        auto* edit = new QLineEdit(QDir::toNativeSeparators(folder), this);
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        layout->addWidget(new QLabel(TranslatorMessage::Tr(QString::fromLatin1(label)), this), row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(browse, row, 2);
        connect(browse, &QPushButton::clicked, this, [this, edit] { Browse(edit); });
        return edit;
    };
    m_vxmFolder = addRow(0, "#VXMFolder", DataPaths::VXMDir());
    m_cacheFolder = addRow(1, "#CacheFolder", DataPaths::CacheDir());
    m_vxmFolder->setObjectName(QStringLiteral("leVxmFolder"));
    m_cacheFolder->setObjectName(QStringLiteral("leCacheFolder"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &VexaDataFolders::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VexaDataFolders::reject);
}

bool VexaDataFolders::IsUsableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

bool VexaDataFolders::CheckFolders()
{
    return IsUsableFolder(DataPaths::VXMDir()) && IsUsableFolder(DataPaths::CacheDir());
}

void VexaDataFolders::ShowCantAccessPath(const QString& folder)
{
    RunOnGuiThread([&] {
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#CantAccessPath")).arg(folder));
        ExecMessageBox(&box);
    });
}

bool VexaDataFolders::EnsureFolder(QWidget* parent, const std::function<QString()>& folder)
{
    // The folder is asked afresh each round: the dialog may move it.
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

bool VexaDataFolders::EnsureScansFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::Scans(); });
}

bool VexaDataFolders::EnsureHeadScansFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::HeadScans(); });
}

bool VexaDataFolders::EnsureFullBodyFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::FullBody(); });
}

bool VexaDataFolders::EnsureTurntableScansFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::TurntableScans(); });
}

bool VexaDataFolders::EnsureImportedModelsFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::ImportedModels(); });
}

bool VexaDataFolders::EnsureView3DFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::View3D(); });
}

bool VexaDataFolders::AskFolder(QWidget* parent)
{
    return EnsureFolder(parent, [] { return DataPaths::VXMDir(); });
}

void VexaDataFolders::Browse(QLineEdit* edit)
{
    const QString chosen = FileDialogs::GetExistingDirectory(this, windowTitle(), QDir::fromNativeSeparators(edit->text()));
    if (!chosen.isEmpty())
        edit->setText(QDir::toNativeSeparators(chosen));
}

void VexaDataFolders::accept()
{
    const QString vxm = QDir::fromNativeSeparators(m_vxmFolder->text().trimmed());
    const QString cache = QDir::fromNativeSeparators(m_cacheFolder->text().trimmed());
    bool changed = false;
    UserSettings* settings = UserSettings::Instance();
    if (!vxm.isEmpty() && vxm != DataPaths::VXMDir()) {
        settings->SetValue(QStringLiteral("VXMDir"), vxm);
        changed = true;
    }
    if (!cache.isEmpty() && cache != DataPaths::CacheDir()) {
        settings->SetValue(QStringLiteral("ImgProcCacheDir"), cache);
        changed = true;
    }
    QDir().mkpath(DataPaths::VXMDir());
    QDir().mkpath(DataPaths::CacheDir());
    if (m_storage && (changed || m_startUp) && !m_storage->Create())
        LogHub::Log(QStringLiteral("Temporary folder cannot be made: ") + m_storage->Path(), false);
    QDialog::accept();
}
