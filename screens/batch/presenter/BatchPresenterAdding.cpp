#include "screens/batch/presenter/BatchPresenter.h"

#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchImportFiles.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

void BatchPresenter::AddAll()
{
    BatchItems records;
    const int count = m_browsingManager ? m_browsingManager->GetItemsCount() : 0;
    for (int position = 0; position < count; ++position)
        if (const SpItemData entry = m_browsingManager->GetItem(position))
            records.push_back(batchitems::MakeSessionRecord(*entry));
    m_view->AddItems(std::move(records));
    m_view->UpdateControls(IsBrowserEmpty());
}

void BatchPresenter::AddSelected()
{
    const std::vector<int> selected = IBrowserDialog::GetSelectedRows(m_view->TableView());
    if (selected.empty()) {
        m_view->ShowNoSelectionMessage();
    } else {
        BatchItems records;
        for (int row : selected)
            if (const SpItemData entry = m_browsingManager ? m_browsingManager->GetItem(row) : nullptr)
                records.push_back(batchitems::MakeSessionRecord(*entry));
        m_view->AddItems(std::move(records));
    }
    m_view->UpdateControls(IsBrowserEmpty());
}

void BatchPresenter::AddVideos()
{
    const FileDialogs::FileTypeList types{{TranslatorMessage::Tr(QStringLiteral("Video files")) + QStringLiteral(" (*.mp4 *.mov *.m4v *.mxf)"),
                              QStringLiteral("*.mp4;*.mov;*.m4v;*.mxf")}};
    AddVideoFiles(FileDialogs::GetOpenFileNames(
        m_view->ViewWidget(), QCoreApplication::translate("BatchView", "Choose files for import"), types, QString()));
}

void BatchPresenter::AddVideoFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    BatchItems records;
    for (const QString& path : files)
        records.push_back(batchitems::MakeVideoRecord(path));
    m_view->SetViewMode(Videos);
    m_view->AddItems(std::move(records));
    m_view->UpdateControls(IsBrowserEmpty());
    m_importState = 1;
}

void BatchPresenter::Add360PhotosForImport()
{
    AddPhotoFolders(FileDialogs::GetExistingDirectories(
        nullptr, TranslatorMessage::Tr(QStringLiteral("#ChooseImportedImagesPath")), m_lastPhotoFolder));
}

void BatchPresenter::AddPhotoFolders(const QStringList& folders)
{
    if (folders.isEmpty())
        return;
    QString firstAccepted;
    bool rejected = false;
    for (QString folder : folders) {
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QStringList files = batchimport::ListFolderImages(folder, m_photoFilter);
        if (files.size() >= 2) {
            m_view->SetViewMode(Photos);
            m_view->AddItems({batchitems::MakePhotoFolderRecord(folder, QFileInfo(files.front()).lastModified())});
            if (firstAccepted.isEmpty())
                firstAccepted = folder;
        } else {
            rejected = true;
        }
    }
    m_view->UpdateControls(IsBrowserEmpty());
    if (!firstAccepted.isEmpty())
        m_lastPhotoFolder = firstAccepted.left(firstAccepted.lastIndexOf(QLatin1Char('/')));
    if (rejected) {
        const QString key = QStringLiteral("#BatchImportedImagesFolderProblem");
        LogHub::Log(QStringLiteral("Batch Processing images: BatchPresenter::Add360PhotosForImport( ): no images in "
                                   "the some folders -- %1")
                        .arg(TranslatorMessage::Tr(key)),
                    false);
        VexaMessageBox box(QString(), key, m_view.get());
        ExecMessageBox(&box);
    }
    m_importState = 1;
}
