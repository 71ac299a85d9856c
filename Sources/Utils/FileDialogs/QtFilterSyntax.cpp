#include "Sources/Utils/FileDialogs/QtFilterSyntax.h"

#include <QRegularExpression>

namespace FileDialogs {

namespace {

QString QtNameFilter(const QString& name, const QString& pattern)
{
    // The display name usually repeats its patterns ("Zip Files (*.zip)");
    // Qt reads them from the last parentheses, so they are written once,
    // from the pattern part.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QString bareName = name;
    bareName.remove(trailingPatterns);
    const QString patterns = pattern.split(separators, Qt::SkipEmptyParts).join(QLatin1Char(' '));
    if (bareName.trimmed().isEmpty())
        bareName = patterns;
    return QStringLiteral("%1 (%2)").arg(bareName, patterns);
}

} // namespace

QStringList QtNameFilters(const QString& filterText)
{
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        filters << QtNameFilter(parts[i], parts[i + 1]);
    }
    return filters;
}

QStringList QtNameFilters(const FileTypeList& types)
{
    QStringList filters;
    for (const auto& type : types)
        filters << QtNameFilter(type.first, type.second);
    return filters;
}

} // namespace FileDialogs
