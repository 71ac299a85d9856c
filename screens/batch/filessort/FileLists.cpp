#include "screens/batch/filessort/FileLists.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

void RegisterFileListMetaType()
{
    // Qt knows std::list as a sequential container, so registering the type
    // also registers its conversion to QSequentialIterable.
    static const int id = qRegisterMetaType<FileList>("std::list<QString>");
    (void)id;
}

namespace {

// The collator's own numeric mode needs ICU, which Qt is not always built
// with (and then puts p10 before p2), so digit runs are compared here and
// only the text between them goes through the collator.
int NaturalCompare(const QString& a, const QString& b, const QCollator& collator)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit();
        const bool digitB = b.at(j).isDigit();
        int endA = i;
        while (endA < a.size() && a.at(endA).isDigit() == digitA)
            ++endA;
        int endB = j;
        while (endB < b.size() && b.at(endB).isDigit() == digitB)
            ++endB;
        const QStringRef runA = a.midRef(i, endA - i);
        const QStringRef runB = b.midRef(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            int zerosA = 0;
            while (zerosA < runA.size() - 1 && runA.at(zerosA) == QLatin1Char('0'))
                ++zerosA;
            int zerosB = 0;
            while (zerosB < runB.size() - 1 && runB.at(zerosB) == QLatin1Char('0'))
                ++zerosB;
            const QStringRef valueA = runA.mid(zerosA);
            const QStringRef valueB = runB.mid(zerosB);
            // Compared as digit strings, so no number is too long.
            order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                   : valueA.compare(valueB);
            // Same value: the shorter run ("2" before "02").
            if (order == 0)
                order = runA.size() - runB.size();
        } else {
            order = collator.compare(runA.toString(), runB.toString());
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    return (a.size() - i) - (b.size() - j);
}

QString ComparisonName(const QString& path)
{
    QString name = path.toLower();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.mid(slash + 1);
}

} // namespace

FileList SortFilesNaturally(FileList files)
{
    const QCollator collator{QLocale()};
    // std::list::sort is a stable merge sort.
    files.sort([&collator](const QString& a, const QString& b) { return NaturalCompare(a, b, collator) < 0; });
    return files;
}

FileList FilterUniqueFileNames(const FileList& existing, const FileList& candidates)
{
    QSet<QString> names;
    for (const QString& path : existing)
        names.insert(ComparisonName(path));
    FileList kept;
    for (const QString& path : candidates) {
        if (!names.contains(ComparisonName(path)))
            kept.push_back(path);
    }
    return kept;
}
