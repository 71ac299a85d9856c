/*
 * Applies the batch import's rules for picking photos, naming files and titles, and estimating
 * disc space. The functions share no state and need no order of calls. File checks see the disc as
 * it is at the moment of the call, and title numbering changes the caller's items directly.
 */
#include "screens/batch/presenter/BatchImportFiles.h"

#include "screens/batch/filessort/FileLists.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace batchimport {

namespace {

// Cuts each pattern after its first dot, so "*.png *.JPG" gives "png" and "jpg". A pattern without
// a dot, or with nothing after it, is skipped.
QStringList FilterSuffixes(const QString& filter)
{
    QStringList suffixes;
    for (const QString& pattern : filter.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int dot = pattern.indexOf(QLatin1Char('.'));
        if (dot >= 0 && dot + 1 < pattern.size())
            suffixes << pattern.mid(dot + 1).toLower();
    }
    return suffixes;
}

// A dot before the last slash belongs to a folder: "/a.b/readme" has no extension.
QString Extension(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.mid(dot + 1) : QString();
}

} // namespace

QStringList ListFolderImages(const QString& folder, const QString& filter)
{
    const QDir dir(folder);
    // QDir takes an empty path as the current directory, so emptiness needs its own test.
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QStringList suffixes = FilterSuffixes(filter);
    QStringList kept;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // The whole suffix: "x.tar.jpg" is no photo, nor is "0_readme".
        if (suffixes.contains(file.completeSuffix().toLower()))
            kept << file.absoluteFilePath();
    }
    // The file-order dialog's natural order, which does not rely on the
    // collator's numeric mode (missing where Qt is built without ICU).
    const FileList sorted = SortFilesNaturally(FileList(kept.begin(), kept.end()));
    kept = QStringList(sorted.begin(), sorted.end());
    if (kept.isEmpty())
        return kept;
    // The first file in natural order decides the kind: a1.png, a2.jpg, a3.PNG come back as a1.png
    // and a3.PNG.
    const QString kind = Extension(kept.front());
    QStringList photos;
    for (const QString& path : kept)
        if (Extension(path).compare(kind, Qt::CaseInsensitive) == 0)
            photos << path;
    return photos;
}

QString MakeSafeFileName(const QString& name)
{
    static const char kUnsafe[] = {'\\', '/', ':', '*', '?', '"', '>', '<', '|', '+', '%'};
    QString safe = name;
    for (char c : kUnsafe)
        safe.replace(QLatin1Char(c), QLatin1Char('_'));
    return safe;
}

// With "/out/a.b.zip" taken, "/out/a.b1.zip" is tried next, then "/out/a.b2.zip". Nothing is
// created or reserved, so a second call before the file is written returns the same path.
QString MakeUniqueFilePath(const QString& path)
{
    QString result = path;
    if (QFileInfo::exists(path)) {
        const QFileInfo info(path);
        QString folder = info.path();
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('/');
        for (int n = 1;; ++n) {
            const QString candidate =
                QStringLiteral("%1%2%3.%4").arg(folder, info.completeBaseName()).arg(n).arg(info.suffix());
            if (!QFileInfo::exists(candidate)) {
                result = candidate;
                break;
            }
        }
    }
    return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

std::uint64_t RequiredSpaceMb(std::uint64_t bytes)
{
    // 104857600 bytes are 100 MiB and give 600; zero bytes still give 400.
    const float mebibytes = static_cast<float>(bytes) / 1048576.0f;
    return static_cast<std::uint64_t>(mebibytes * 2.0f + 400.0f);
}

std::uint64_t TotalFileBytes(const QStringList& files)
{
    std::uint64_t total = 0;
    // A negative size would become huge as an unsigned number, hence the floor at zero.
    for (const QString& file : files)
        total += static_cast<std::uint64_t>(std::max<qint64>(0, QFileInfo(file).size()));
    return total;
}

bool NumberDuplicateTitles(const BatchItems& items)
{
    if (items.empty())
        return false;
    // "Shoe", "shoe", "Bag" become "Shoe_001", "shoe_002", "Bag". Titles are read again for each
    // row, so a new name that meets an existing one is numbered in turn: "a", "a", "a_001" end as
    // "a_001_001", "a_002", "a_001_002". Null items are passed over.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        const QString title = items[i]->name;
        std::vector<ItemData*> group;
        for (const SpItemData& other : items)
            if (other && other->name.compare(title, Qt::CaseInsensitive) == 0)
                group.push_back(other.get());
        if (group.size() < 2)
            continue;
        for (size_t k = 0; k < group.size(); ++k)
            group[k]->name += QStringLiteral("_%1").arg(int(k + 1), 3, 10, QLatin1Char('0'));
    }
    return true;
}

int RoundedRotation(double degrees)
{
    // 89.5 gives 90 and -89.5 gives -90, where a plain cast would cut the fraction off.
    return static_cast<int>(std::lround(degrees));
}

} // namespace batchimport
