#pragma once

#include <QString>
#include <QUrl>

// Addresses a cloud reply hands over (storage links, resumable sessions,
// signed part addresses) are outside input: a hostile or broken reply could
// name a local file (Qt writes a PUT to a "file:" address into that file) or
// a plain-http host that would receive a 3D View in the clear.
namespace cloudlinks {

// An absolute address with a host: https, or http to this machine only.
bool IsUsableLink(const QUrl& url);
bool IsUsableLink(const QString& link);

// The address without its user info, query and fragment: what may be shown
// or logged of a signed address.
QString LoggableLink(const QString& link);

// The text with every address in it cut to its loggable form, and the given
// address (in any of its spellings) replaced by its loggable form.
QString WithoutLinkSecrets(const QString& text, const QUrl& known = QUrl());

} // namespace cloudlinks
