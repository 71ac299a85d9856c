#pragma once

#include <QString>

class QWidget;

// What the open-files dialog of an import is shown with.
struct FilesSortParams
{
    QWidget* parent = nullptr; // not owned; none is allowed
    QString title;
    QString filter; // Qt name-filter syntax, ";;" between filters
    QString folder; // start folder; empty for the dialog's own choice
};
