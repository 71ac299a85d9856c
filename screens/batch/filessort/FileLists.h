#pragma once

#include <QMetaType>
#include <QString>

#include <list>

// An ordered list of full paths, the order being the import order. It
// travels through queued signals, so it is a registered meta type
// ("std::list<QString>"; Qt declares std::list itself) that a variant can
// also read as a sequence.
using FileList = std::list<QString>;

// Registers the meta type once; any thread.
void RegisterFileListMetaType();

// Natural order: runs of digits compare by value (img2 before img10),
// other text through a collator of the default locale. Stable: paths that
// compare equal keep their order.
FileList SortFilesNaturally(FileList files);

// The candidates, in their order, whose file name (compared without case
// and with either separator) is not the name of an existing path.
// Candidates are not compared with each other.
FileList FilterUniqueFileNames(const FileList& existing, const FileList& candidates);
