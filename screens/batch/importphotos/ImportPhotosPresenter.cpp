#include "screens/batch/importphotos/ImportPhotosPresenter.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

ImportPhotosPresenter::ImportPhotosPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : m_storage(std::move(storage))
    , m_view(new FilesSortView(parent))
{
    m_view->setWindowTitle(TranslatorMessage::Tr(QStringLiteral("#ImportPhotosHint")));
    connect(m_view, &FilesSortView::SignalContinue, this, [this] {
        m_photos = m_view->Files();
        LogHub::Log(QStringLiteral("ImportPhotosPresenter | %1 photos in order").arg(m_photos.size()), false);
        m_view->hide();
    });
}

ImportPhotosPresenter::~ImportPhotosPresenter()
{
    delete m_view.data();
}

bool ImportPhotosPresenter::ChoosePhotos()
{
    QWidget* parent = m_view && m_view->isVisible() ? m_view.data() : nullptr;
    const FileDialogs::FileTypeList types{{QStringLiteral("Images (*.jpg *.jpeg *.png )"),
                                           QStringLiteral("*.jpg;*.jpeg;*.png;")},
                                          {QStringLiteral("All files (*.*)"), QStringLiteral("*.*;")}};
    m_photos = FilesSortView::NaturalOrder(
        FilesSortView::ChooseFiles(parent, TranslatorMessage::Tr(QStringLiteral("#ChoosePhotos")), types));
    if (m_view)
        m_view->SetFiles(m_photos);
    return !m_photos.isEmpty();
}

bool ImportPhotosPresenter::ShowView()
{
    if (m_photos.isEmpty() || !m_view) {
        VexaMessageBox box(QStringLiteral("#FileListEmpty"), nullptr);
        ExecMessageBox(&box);
        return false;
    }
    m_view->show();
    return true;
}
