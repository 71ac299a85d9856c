#pragma once

#include <QString>
#include <QStringList>

// Finding the files an OBJ or MTL file names (libraries, textures). A name
// is what the file wrote, "\" already turned into "/". The current folder
// of the process is never searched.
namespace vmeshimport {

// A relative name is tried in each folder in turn, first exactly and then
// ignoring case in each of its parts; an absolute name as written, then by
// its bare file name in the folders. Returns the path found or an empty
// string.
QString FindNamedFile(const QString& name, const QStringList& folders);

} // namespace vmeshimport
