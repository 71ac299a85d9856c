#pragma once

#include "Sources/Utils/FileDialogs/IFileFilter.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The entries and the selected index of a file-type filter; the rendering of
// the filter text is left to the derived class.
class FileFilterBase : public IFileFilter
{
public:
    void AddFilter(const QString& name, const QStringList& extensions) override;
    QString Extension(unsigned index) const override;
    QString SelectedExtension() const override;
    void SetSelectedIndex(int index) override;

    int SelectedIndex() const { return m_selectedIndex; }
    // The entries in Qt's syntax: "Name (*.a *.b);;Other (*.c)".
    QString ToQtFilterString() const;

protected:
    struct Entry
    {
        QString name;
        QStringList extensions;
    };

    // "*.a" + separator + "*.b" ...
    static QString Patterns(const QStringList& extensions, const QString& separator);

    QVector<Entry> m_entries;
    int m_selectedIndex = 0;
};
