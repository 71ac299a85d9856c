#pragma once

#include <QSize>
#include <QString>

#include <memory>

class ISessionHandler;

// Default file names of exported photos. The Append functions extend the
// text in place; the two builders return a new text.

// n in decimal when n >= 0; nothing for a negative n.
void AppendNumber(QString& text, int n);
// "." (unless the suffix begins with one) and the suffix; nothing for an
// empty suffix.
void AppendSuffix(const QString& suffix, QString& text);
// Appends the suffix when the name is not empty and its own suffix differs,
// ignoring case: photo -> photo.jpg, photo.JPG stays, photo.png ->
// photo.png.jpg.
void EnsureFileSuffix(const QString& suffix, QString& fileName);
// The preview's image index, zero-padded to three digits.
void AppendPreviewIndex(QString& text);
// width_height.
void AppendSize(QString& text, const QSize& size);
// "_" when the text is not empty.
void AppendUnderscore(QString& text);
// The session handler of the current view mode's session screen, or none.
std::shared_ptr<ISessionHandler> GetCurrentSessionHandler();
// The current session file's name without its last suffix; "3DView" when
// there is no name and the text is empty.
void AppendSessionName(QString& text);

// prefix + session name + "_" + size + "_" + index + ".jpg"
QString BuildPhotoFileName(const QString& prefix, const QSize& size, int index);
// session name + "_" + preview index + "_" + size + ".jpg"
QString BuildPreviewFileName(const QSize& size);
