#include "screens/arfactory/router/ARFactoryDebugDialog.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/arfactory/checks/IInputFilesChecker.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Describe(const ARSessionData& ar)
{
    QStringList dimensions;
    for (double value : ar.dimensions)
        dimensions << QString::number(value);
    const auto yesNo = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    return QStringLiteral("dimensions: %1\nplaceable: %2\nscaling: %3\nmasks in AR: %4\n"
                          "mask boundary: %5, %6, %7, %8\nauto rotation: %9 (%10 s)")
        .arg(dimensions.isEmpty() ? QStringLiteral("none") : dimensions.join(QStringLiteral(" x ")))
        .arg(yesNo(ar.placeable))
        .arg(ar.scaling)
        .arg(yesNo(ar.useMasksInAR))
        .arg(ar.maskBoundary[0])
        .arg(ar.maskBoundary[1])
        .arg(ar.maskBoundary[2])
        .arg(ar.maskBoundary[3])
        .arg(yesNo(ar.autoRotation))
        .arg(ar.autoRotationTime)
        + QStringLiteral("\nstored as: ") + QString::fromStdString(WriteARSessionDataText(ar));
}

QString DescribeCheck(const InputFilesCheckResult& result)
{
    switch (result.code) {
    case InputFilesCheckResult::kComplete:
        return QStringLiteral("usable: %1 frames").arg(result.files.size());
    case InputFilesCheckResult::kExtraFiles: {
        QStringList extras;
        for (const std::string& name : result.extraFiles)
            extras << QString::fromStdString(name);
        return QStringLiteral("usable: %1 frames; not used:\n%2").arg(result.files.size()).arg(extras.join('\n'));
    }
    case InputFilesCheckResult::kNoImages:
        return QStringLiteral("no numbered images");
    case InputFilesCheckResult::kArchiveFailed:
        return QStringLiteral("the archive cannot be opened");
    case InputFilesCheckResult::kMissingFile:
        return QStringLiteral("missing frame: %1").arg(QString::fromStdString(result.missingFile));
    default:
        return QStringLiteral("not checked");
    }
}

} // namespace

ARFactoryDebugDialog::ARFactoryDebugDialog(QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
    , m_checkText(new QPlainTextEdit(this))
    , m_check(new QPushButton(QStringLiteral("Check edited frames..."), this))
{
    setObjectName(QStringLiteral("ARFactoryDebugDialog"));
    setWindowTitle(QStringLiteral("AR factory"));
    m_text->setReadOnly(true);
    m_checkText->setObjectName(QStringLiteral("txtCheck"));
    m_checkText->setReadOnly(true);
    m_check->setObjectName(QStringLiteral("btnCheckEditedFrames"));
    m_check->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_check, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnCheckClicked);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_check);
    layout->addWidget(m_checkText);
    layout->addWidget(buttons);
    m_text->setPlainText(QStringLiteral("no session"));
}

// The checker's worker is joined when the checker goes with the dialog.
ARFactoryDebugDialog::~ARFactoryDebugDialog() = default;

void ARFactoryDebugDialog::SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session)
{
    m_session = session;
    m_check->setEnabled(session && session->GetSession());
    if (!session || !session->GetSession()) {
        m_text->setPlainText(QStringLiteral("no session"));
        return;
    }
    m_text->setPlainText(session->HasARSessionData() ? Describe(session->GetARSessionData())
                                                     : QStringLiteral("no AR data"));
}

QString ARFactoryDebugDialog::Text() const
{
    return m_text->toPlainText();
}

bool ARFactoryDebugDialog::CheckEditedFrames(const QString& archivePath, std::size_t frameCount, const QString& prefix)
{
    m_checker = CreateInputFilesChecker(archivePath.toStdString(), frameCount, prefix.toStdString());
    if (!m_checker) {
        m_checkText->setPlainText(QStringLiteral("no frames to check against"));
        return false;
    }
    m_check->setEnabled(false);
    m_checkText->setPlainText(QStringLiteral("checking..."));
    m_checker->StartCheck([this](const InputFilesCheckResult& result) {
        // The worker's own thread: the text is set on the GUI thread. The
        // dialog outlives the worker (its checker joins it).
        QMetaObject::invokeMethod(this, [this, result] { ShowCheckResult(result); }, Qt::QueuedConnection);
    });
    return true;
}

void ARFactoryDebugDialog::ShowCheckResult(const InputFilesCheckResult& result)
{
    m_checkText->setPlainText(DescribeCheck(result));
    m_check->setEnabled(m_session && m_session->GetSession());
    emit CheckFinished();
}

QString ARFactoryDebugDialog::CheckText() const
{
    return m_checkText->toPlainText();
}

void ARFactoryDebugDialog::OnCheckClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Edited frames"), QString(),
                                                      QStringLiteral("ZIP archives (*.zip)"));
    if (path.isEmpty())
        return;
    const auto frames = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
    const std::size_t frameCount = frames ? static_cast<std::size_t>(std::max<int64_t>(0, frames->Count())) : 0;
    // The session's name without its folder and its last extension.
    const QString prefix = m_session ? QFileInfo(m_session->GetSessionPath()).completeBaseName() : QString();
    CheckEditedFrames(path, frameCount, prefix);
}
