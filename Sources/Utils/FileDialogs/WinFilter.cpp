/*
 * Joins the entries into one text, each ending in a bar, which QtNameFilters splits back into name
 * and pattern pairs; without entries the text is empty.
 */
#include "Sources/Utils/FileDialogs/WinFilter.h"

std::unique_ptr<IFileFilter> WinFilter::Create()
{
    return std::make_unique<WinFilter>();
}

QString WinFilter::ToFilterString() const
{
    QString text;
    for (const Entry& entry : m_entries) {
        text += QStringLiteral("%1 (%2)|%3|")
                    .arg(entry.name, Patterns(entry.extensions, QStringLiteral(" ")),
                         Patterns(entry.extensions, QStringLiteral(";")));
    }
    return text;
}
