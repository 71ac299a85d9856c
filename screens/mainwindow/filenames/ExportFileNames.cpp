/*
 * Builds default photo names by appending pieces to one string, whose emptiness steers the
 * helpers: an underscore is added only after earlier text, and the 3DView fallback only when
 * nothing precedes it. The session name comes from the current view mode's handler and the preview
 * index from the image-processing engine.
 */
#include "screens/mainwindow/filenames/ExportFileNames.h"

#include "formats/session/handlers/ISessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/sessionmanager/SessionHolders.h"
#include "viewmodes/core/ModeHistory.h"

#include <QFileInfo>

void AppendNumber(QString& text, int n)
{
    if (n >= 0)
        text += QString::number(n);
}

void AppendSuffix(const QString& suffix, QString& text)
{
    if (suffix.isEmpty())
        return;
    if (!suffix.startsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    text += suffix;
}

// The suffix must come without a dot: QFileInfo gives jpg for photo.jpg, so .jpg would never match
// and the name would become photo.jpg.jpg.
void EnsureFileSuffix(const QString& suffix, QString& fileName)
{
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        AppendSuffix(suffix, fileName);
}

void AppendPreviewIndex(QString& text)
{
    auto engine = VexaImgProc::GetImgProcLib();
    // Without an engine the index is 0, written 000; 7 gives 007, 42 gives 042, and 1234 keeps its
    // four digits.
    const int index = engine ? engine->GetPreviewImageIndex() : 0;
    if (index < 10)
        text += QStringLiteral("00%1").arg(index);
    else if (index < 100)
        text += QStringLiteral("0%1").arg(index);
    else
        text += QStringLiteral("%1").arg(index);
}

void AppendSize(QString& text, const QSize& size)
{
    text += QString::number(size.width());
    text += QLatin1Char('_');
    text += QString::number(size.height());
}

void AppendUnderscore(QString& text)
{
    if (!text.isEmpty())
        text += QLatin1Char('_');
}

std::shared_ptr<ISessionHandler> GetCurrentSessionHandler()
{
    // Shared, so a session that the save worker replaces meanwhile stays
    // valid for the caller.
    return sessionholders::GetSessionHandler(static_cast<ViewType>(GetCurrentViewModeId()));
}

void AppendSessionName(QString& text)
{
    QString name;
    if (auto handler = GetCurrentSessionHandler())
        name = QFileInfo(handler->GetSessionPath()).completeBaseName();
    if (!name.isEmpty())
        text += name;
    else if (text.isEmpty())
        text += QStringLiteral("3DView");
}

// The prefix joins the session name without a separator: prefix front, session name chair, 800 x
// 600 and index 3 give frontchair_800_600_3.jpg. With neither prefix nor session name it is
// 3DView_800_600_3.jpg.
QString BuildPhotoFileName(const QString& prefix, const QSize& size, int index)
{
    QString name = prefix;
    AppendSessionName(name);
    AppendUnderscore(name);
    AppendSize(name, size);
    AppendUnderscore(name);
    AppendNumber(name, index);
    AppendSuffix(QStringLiteral("jpg"), name);
    return name;
}

QString BuildPreviewFileName(const QSize& size)
{
    QString name;
    AppendSessionName(name);
    AppendUnderscore(name);
    AppendPreviewIndex(name);
    AppendUnderscore(name);
    AppendSize(name, size);
    AppendSuffix(QStringLiteral("jpg"), name);
    return name;
}
