#pragma once

#include <QString>
#include <QStringList>

// Where a file named inside a mesh file (a material library, a texture
// image) is looked for, and how texture images are copied beside written
// files.
namespace recmesh {

// The file a name inside a mesh file refers to. A relative name is tried in
// each folder in turn below that folder only (through the containment
// helper), first exactly, then ignoring case; an absolute one as written,
// then by its bare file name in the folders. The current folder is never
// searched. When nothing exists, the name joined to the first folder (its
// bare file name when it does not stay inside), or an absolute name as
// written.
QString ResolveNamedFile(const QStringList& folders, const QString& name);

// Absolute folder of a file path (never ".").
QString FolderOf(const QString& path);

// Copies an existing regular file into targetFolder under its own file name
// unless a file of that name is there already (or it is the same file);
// failures are not reported, as the writers' callers expect.
void CopyBesideIfMissing(const QString& sourcePath, const QString& targetFolder);

} // namespace recmesh
