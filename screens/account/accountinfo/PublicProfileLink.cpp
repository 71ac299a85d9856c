#include "screens/account/accountinfo/PublicProfileLink.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <QUrl>

QString PublicProfileAddress(const UserInfo& user)
{
    QString link = WebSites::Current().Base(IsRegionalEdition(), Settings::IsStagingMode());
    if (!IsRegionalEdition())
        link += QStringLiteral("u/");
    return link + QString::fromLatin1(QUrl::toPercentEncoding(GetAliasOrFirst(user)));
}

QString PublicProfileMarkup(const QString& address)
{
    const QString caption = LinkMarkup::Escape(TranslatorMessage::Tr(QStringLiteral("#PublicProfile")));
    const QString text = LinkMarkup::Escape(address);
    QString link = text;
    if (LinkMarkup::IsWebLink(address)) {
        link = QStringLiteral("<a href=\"%1\"><span style=\"text-decoration: underline; color:#000000;\">%2</span></a>")
                   .arg(LinkMarkup::Escape(LinkMarkup::HrefOf(address)), text);
    }
    return QStringLiteral("<html><head/><body><p>%1 %2</p></body></html>").arg(caption, link);
}
