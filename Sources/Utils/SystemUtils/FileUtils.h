#pragma once

#include <QString>

// Folder, disk-space and process helpers. All but CheckDiskSpace keep no
// state and may run on any thread.
namespace FileUtils {

// True when the folder exists afterwards (made with its parents if needed).
bool EnsureDir(const QString& folder);
// Removes the file when it exists; a failure is not reported.
void RemoveFile(const QString& path);
// first + separator + second, cleaned ("/" separators, "." and ".."
// resolved, doubled separators merged).
QString JoinPath(const QString& first, const QString& second);
// Removes the files of the folder (not its sub-folders) whose names contain
// the text literally, in any case. An empty text matches nothing: it would otherwise
// remove every file.
void RemoveFilesContaining(const QString& folder, const QString& text);

// Megabytes available to the calling user on the path's volume, fraction
// kept; 0 when the volume cannot be queried.
float FreeSpaceMb(const QString& path);
// The folder exists and holds at least the required megabytes.
bool HasFreeSpace(const QString& folder, float requiredMb);
// As HasFreeSpace, but tells the operator why not in a message box and
// returns when it is closed. For the GUI thread; a worker's call is shown
// through the GUI thread and waits for it.
bool CheckDiskSpace(const QString& folder, float requiredMb);
// The message texts of CheckDiskSpace: the folder is missing; the volume
// lacks space (the requirement shown in whole gigabytes, cut).
QString FolderNotAvailableText(const QString& folder);
QString NotEnoughSpaceText(const QString& volumeName, float requiredMb);

// True when a running process is known by the name, compared without case
// (see RunningProcessNames).
bool IsProcessRunning(const QString& imageName);

} // namespace FileUtils
