#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class LinksTable;

// Opens the maker's web pages and a new mail in the system's browser and
// mail program. Every address reaches the desktop as a QUrl, never as part
// of a command line. GUI thread. A page or mail the system cannot open is
// not reported.
namespace Links {

// Hands a URL to the desktop; true when the system took it.
using UrlOpener = std::function<bool(const QUrl&)>;

// Replaces the opener (tests hand in one that records the URL); an empty
// opener restores QDesktopServices::openUrl.
void SetUrlOpener(UrlOpener opener);
// Through the current opener.
bool OpenUrl(const QUrl& url);

// The address parsed tolerantly; empty for an empty address.
QUrl PageUrl(const QString& address);
// "mailto:?to=" and the address percent-encoded (only "@" kept), so that
// "&", "?", "#" or line breaks in it cannot add header fields.
QUrl MailToUrl(const QString& address);

// Opens the entry of the "links" object of the table; an entry that is
// missing or empty opens nothing.
void OpenTablePage(const LinksTable& table, const QString& key);

// "contact", "pricing" and "security" of the process-wide links table.
void OpenContactPage();
void OpenPricingPage();
void OpenSecurityPage();

// A new mail to the address; an empty address opens a mail with no
// recipient.
void WriteMailTo(const QString& address);

} // namespace Links
