#pragma once

#include "screens/batch/list/BatchItems.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The file rules of the batch import: which files of a folder are its
// photos, how an item's title becomes a free container path, and what disc
// space an import asks for.
namespace batchimport {

// The folder's photo files, as absolute paths in natural order (img2
// before img10). A file is kept when its whole suffix, ignoring case, is
// one of the filter's patterns ("*.png *.jpg"); of those only the files of
// the first one's kind come back. Empty for a missing folder.
QStringList ListFolderImages(const QString& folder, const QString& filter);

// The name with each of \ / : * ? " > < | + % replaced by "_".
QString MakeSafeFileName(const QString& name);

// The path when nothing is there; else the first free "<base>N.<suffix>"
// beside it, N counting from 1. Backslashes come back as "/".
QString MakeUniqueFilePath(const QString& path);

// Twice the data in mebibytes plus 400, in single precision, truncated.
std::uint64_t RequiredSpaceMb(std::uint64_t bytes);
// The sum of the files' sizes.
std::uint64_t TotalFileBytes(const QStringList& files);

// Titles equal ignoring case get "_001", "_002", ... in row order; true
// when the list held rows. Runs over the items in place.
bool NumberDuplicateTitles(const BatchItems& items);

// The metadata's rotation in whole degrees, halves away from zero.
int RoundedRotation(double degrees);

} // namespace batchimport
