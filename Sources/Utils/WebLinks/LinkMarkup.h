#pragma once

#include <QString>

// Rich text around links that may come from outside the program (a model
// link and name from the cloud, an address from a settings file). Outside
// text is escaped before it enters the markup, and only web links become
// anchors, so a link can neither inject markup nor open anything but the
// browser. No state; any thread.
namespace LinkMarkup {

// An absolute https URL with a host, or an http one to this machine
// ("localhost" or a loopback address).
bool IsWebLink(const QString& link);

// The text escaped for the text of rich text.
QString Escape(const QString& text);

// A web link as it goes into an href: parsed tolerantly and written fully
// percent-encoded, the single quote included, so that it holds no quote,
// angle bracket or blank. Qt's rich text does not decode entities in
// single-quoted attributes, so percent-encoding is what keeps such a value
// both closed and unchanged.
QString HrefOf(const QString& webLink);

// The model link: "<a href='LINK'><span style="color:#000000;">LABEL</a>"
// (the span left open, as the message boxes have always shown it). The link
// goes in as HrefOf; the label is rich text the caller has made safe. A link
// that is not a web link makes no anchor: the label, then on a line of its
// own the escaped link as text unless the label shows it already.
QString ModelLink(const QString& link, const QString& safeLabel);

// A download page that shows its own address:
// "<a href="LINK"><span style="color:#000000;">LINK</a>" with HrefOf
// escaped for the double quotes; a link that is not a web link gives the
// escaped link as text.
QString DownloadPage(const QString& link);

// A mail address as a link: "<a href="mailto:ADDRESS">ADDRESS</a>", the
// address percent-encoded in the href and escaped in the text. Anything
// that is not a plain address (blanks, markup, no "@") gives the escaped
// text without a link.
QString MailLink(const QString& address);

} // namespace LinkMarkup
