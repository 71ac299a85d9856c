#include "Sources/Utils/LinksTable/LinksTable.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFile>
#include <QJsonDocument>

// Outside any namespace, as the resource's registration function is.
static void RegisterLinksResource()
{
    // The documents sit in a static library, whose resource object file the
    // linker drops unless something refers to it.
    Q_INIT_RESOURCE(velmora_links);
}

const char* const LinksTable::kRegionalDocument = ":/app/Jsons/Settings/Quillon/links_emails_ru.json";
const char* const LinksTable::kWorldDocument = ":/app/Jsons/Settings/Revidovuz/links_emails.json";

LinksTable* LinksTable::Instance()
{
    // Built and loaded once, under the guard of the function-local static.
    static LinksTable* const instance = [] {
        RegisterLinksResource();
        static LinksTable table(QString::fromLatin1(IsRegionalEdition() ? kRegionalDocument : kWorldDocument));
        table.Load();
        return &table;
    }();
    return instance;
}

LinksTable::LinksTable(const QString& documentPath)
    : m_documentPath(documentPath)
{
}

void LinksTable::Load()
{
    QFile file(m_documentPath);
    if (!file.open(QIODevice::ReadOnly)) {
        LogHub::Log(QStringLiteral("Couldn't load orbiquant links file: ") + m_documentPath, false);
        return;
    }
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    m_emails = document.value(QStringLiteral("emails")).toObject();
    m_links = document.value(QStringLiteral("links")).toObject();
    m_removeBg = document.value(QStringLiteral("removebg")).toObject();
}

QString LinksTable::ValueOf(const std::optional<QJsonObject>& object, const QString& key)
{
    if (!object)
        return QString();
    return object->value(key).toString();
}

QString LinksTable::EmailByKey(const QString& key) const
{
    return ValueOf(m_emails, key);
}

QString LinksTable::LinkByKey(const QString& key) const
{
    return ValueOf(m_links, key);
}

QString LinksTable::RemoveBgByKey(const QString& key) const
{
    return ValueOf(m_removeBg, key);
}

QString LinksTable::Help() const { return EmailByKey(QStringLiteral("help")); }
QString LinksTable::Support() const { return EmailByKey(QStringLiteral("support")); }

QString LinksTable::Website() const { return LinkByKey(QStringLiteral("website")); }
QString LinksTable::AltWebsite() const { return LinkByKey(QStringLiteral("alt_website")); }
QString LinksTable::Updates() const { return LinkByKey(QStringLiteral("updates")); }
QString LinksTable::Privacy() const { return LinkByKey(QStringLiteral("privacy")); }
QString LinksTable::Tos() const { return LinkByKey(QStringLiteral("tos")); }
QString LinksTable::PersonalDataConsent() const { return LinkByKey(QStringLiteral("personalDataConsent")); }
QString LinksTable::CookiePolicy() const { return LinkByKey(QStringLiteral("cookiePolicy")); }
QString LinksTable::Newsletter() const { return LinkByKey(QStringLiteral("newsletter")); }
QString LinksTable::Pricing() const { return LinkByKey(QStringLiteral("pricing")); }
QString LinksTable::Security() const { return LinkByKey(QStringLiteral("security")); }
QString LinksTable::Contact() const { return LinkByKey(QStringLiteral("contact")); }
QString LinksTable::HowTo() const { return LinkByKey(QStringLiteral("howTo")); }
QString LinksTable::ArGuide() const { return LinkByKey(QStringLiteral("arGuide")); }
QString LinksTable::HowToEditPNG() const { return LinkByKey(QStringLiteral("howToEditPNG")); }
QString LinksTable::Webplatform() const { return LinkByKey(QStringLiteral("webplatform")); }
QString LinksTable::MediaFoundationCodecs() const { return LinkByKey(QStringLiteral("mediaFoundationCodecs")); }

QString LinksTable::RemoveBGCreateAccount() const { return RemoveBgByKey(QStringLiteral("removeBGCreateAccount")); }
QString LinksTable::RemoveBGDashBoard() const { return RemoveBgByKey(QStringLiteral("removeBGDashBoard")); }
QString LinksTable::RemoveBGTos() const { return RemoveBgByKey(QStringLiteral("removeBGTos")); }
