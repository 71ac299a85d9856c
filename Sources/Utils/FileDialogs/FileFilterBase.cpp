#include "Sources/Utils/FileDialogs/FileFilterBase.h"

void FileFilterBase::AddFilter(const QString& name, const QStringList& extensions)
{
    m_entries.append(Entry{name, extensions});
}

QString FileFilterBase::Extension(unsigned index) const
{
    if (index >= static_cast<unsigned>(m_entries.size())) {
        if (m_selectedIndex < 0 || m_selectedIndex >= m_entries.size())
            return QString();
        index = static_cast<unsigned>(m_selectedIndex);
    }
    return m_entries[static_cast<int>(index)].extensions.value(0).toLower();
}

QString FileFilterBase::SelectedExtension() const
{
    // A negative selection wraps to a huge unsigned index and so falls back
    // to the selected index itself, which then gives "".
    return Extension(static_cast<unsigned>(m_selectedIndex));
}

void FileFilterBase::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
}

QString FileFilterBase::ToQtFilterString() const
{
    QStringList entries;
    for (const Entry& entry : m_entries)
        entries << QStringLiteral("%1 (%2)").arg(entry.name, Patterns(entry.extensions, QStringLiteral(" ")));
    return entries.join(QStringLiteral(";;"));
}

QString FileFilterBase::Patterns(const QStringList& extensions, const QString& separator)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(separator);
}
