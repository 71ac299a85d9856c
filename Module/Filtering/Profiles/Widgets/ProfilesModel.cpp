/*
 * Holds the preset names in a string list and mirrors them as standard items for views to show.
 * The list is the authority: the row count and NameAt read it, while the items are rebuilt or
 * removed to follow it. A change therefore has to touch both inside one model reset.
 */
#include "Module/Filtering/Profiles/Widgets/ProfilesModel.h"

#include <QStandardItem>

#include <algorithm>

ProfilesModel::ProfilesModel(QObject* parent)
    : QStandardItemModel(parent)
{
    setColumnCount(m_columnCount);
    setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("Profile name")));
}

int ProfilesModel::rowCount(const QModelIndex& parent) const
{
    // The count comes from the names, not from the base's items. A valid parent has no children,
    // which keeps the model flat.
    return parent.isValid() ? 0 : m_names.size();
}

int ProfilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

void ProfilesModel::AddName(const QString& name)
{
    beginResetModel();
    m_names.append(name);
    RebuildItems();
    endResetModel();
}

// Names are appended as given, so duplicates stay as separate rows.
void ProfilesModel::AddNames(const QStringList& names)
{
    beginResetModel();
    m_names.append(names);
    RebuildItems();
    endResetModel();
}

void ProfilesModel::SetNames(const QStringList& names)
{
    beginResetModel();
    m_names = names;
    RebuildItems();
    endResetModel();
}

void ProfilesModel::Clear()
{
    beginResetModel();
    m_names.clear();
    setRowCount(0);
    endResetModel();
}

void ProfilesModel::RemoveAt(int index)
{
    if (index < 0 || index >= m_names.size())
        return;
    beginResetModel();
    m_names.removeAt(index);
    QStandardItemModel::removeRow(index);
    endResetModel();
}

void ProfilesModel::RemoveIndices(std::vector<int> indices)
{
    // Ascending order makes the shift below work: each removal moves the later names down by one.
    // For {3, 1, 3} the list becomes {1, 3}; 1 goes first, then 3 - 1 = 2, where the old row 3 now
    // stands.
    std::sort(indices.begin(), indices.end());
    // A repeated index would take the next name along with it.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    beginResetModel();
    int removed = 0;
    for (int index : indices) {
        const int shifted = index - removed;
        // A skipped index is not counted in removed, as it moved no names.
        if (shifted < 0 || shifted >= m_names.size())
            continue;
        m_names.removeAt(shifted);
        QStandardItemModel::removeRow(shifted);
        ++removed;
    }
    setRowCount(m_names.size());
    endResetModel();
}

QString ProfilesModel::NameAt(int index) const
{
    return index >= 0 && index < m_names.size() ? m_names.at(index) : QString();
}

// Must run inside the caller's model reset. setItem adds base rows as needed and deletes the item
// it replaces.
void ProfilesModel::RebuildItems()
{
    for (int row = 0; row < m_names.size(); ++row) {
        auto* item = new QStandardItem(m_names.at(row));
        item->setEditable(false);
        setItem(row, 0, item);
    }
}
