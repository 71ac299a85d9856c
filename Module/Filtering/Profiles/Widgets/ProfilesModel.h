#pragma once

#include <QStandardItemModel>
#include <QStringList>

#include <vector>

// A one-column list of preset names (header "Profile name"). Every change
// of the list runs inside a model reset.
class ProfilesModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit ProfilesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    void AddName(const QString& name);
    void AddNames(const QStringList& names);
    void SetNames(const QStringList& names);
    void Clear();
    // An index not below the count is ignored.
    void RemoveAt(int index);
    void RemoveIndices(std::vector<int> indices);
    // Empty for an index not below the count.
    QString NameAt(int index) const;
    const QStringList& Names() const { return m_names; }

private:
    void RebuildItems();

    QStringList m_names;
    int m_columnCount = 1;
};
