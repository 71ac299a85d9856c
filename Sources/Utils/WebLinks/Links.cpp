/*
 * Turns addresses into URLs and hands them to the desktop through one replaceable opener shared by
 * the whole process. Table pages and new mails both end in OpenUrl, which falls back to
 * QDesktopServices while the stored opener is empty. A page address that parses to an empty URL
 * stops in OpenPage, before the opener is asked.
 */
#include "Sources/Utils/WebLinks/Links.h"

#include "Sources/Utils/LinksTable/LinksTable.h"

#include <QDesktopServices>

namespace Links {

namespace {

UrlOpener& CurrentOpener()
{
    static UrlOpener opener;
    return opener;
}

void OpenPage(const QString& address)
{
    const QUrl url = PageUrl(address);
    if (!url.isEmpty())
        OpenUrl(url);
}

} // namespace

void SetUrlOpener(UrlOpener opener)
{
    CurrentOpener() = std::move(opener);
}

bool OpenUrl(const QUrl& url)
{
    const UrlOpener& opener = CurrentOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

QUrl PageUrl(const QString& address)
{
    return QUrl(address.trimmed(), QUrl::TolerantMode);
}

QUrl MailToUrl(const QString& address)
{
    // For "a&cc=b@x" the result is "mailto:?to=a%26cc%3Db@x": still one recipient field, with no
    // second one split off.
    const QByteArray to = QUrl::toPercentEncoding(address, QByteArrayLiteral("@"));
    return QUrl(QStringLiteral("mailto:?to=") + QString::fromLatin1(to), QUrl::StrictMode);
}

void OpenTablePage(const LinksTable& table, const QString& key)
{
    OpenPage(table.LinkByKey(key));
}

void OpenContactPage()
{
    OpenTablePage(*LinksTable::Instance(), QStringLiteral("contact"));
}

void OpenPricingPage()
{
    OpenTablePage(*LinksTable::Instance(), QStringLiteral("pricing"));
}

void OpenSecurityPage()
{
    OpenTablePage(*LinksTable::Instance(), QStringLiteral("security"));
}

void WriteMailTo(const QString& address)
{
    OpenUrl(MailToUrl(address));
}

} // namespace Links
