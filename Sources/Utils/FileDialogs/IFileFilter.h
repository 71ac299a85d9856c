#pragma once

#include <QString>
#include <QStringList>

// The file types a dialog offers, in order, and the one the operator chose
// last in a save dialog, whose extension the save dialog then adds.
class IFileFilter
{
public:
    virtual ~IFileFilter() = default;

    // Appends an entry: its display name and its extensions (without dot).
    virtual void AddFilter(const QString& name, const QStringList& extensions) = 0;
    // The first extension of the entry, in lower case. An index outside the
    // entries falls back to the selected index, and that to "".
    virtual QString Extension(unsigned index) const = 0;
    virtual QString SelectedExtension() const = 0;
    virtual void SetSelectedIndex(int index) = 0;
    // Every entry as "Name (*.a *.b)|*.a;*.b|".
    virtual QString ToFilterString() const = 0;
};
