#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Every outside web and e-mail address the program shows or opens, by key,
// from the edition's JSON document (objects "emails", "links", "removebg").
// A missing object, a missing key or a value that is not a string gives an
// empty text. Read once; afterwards any thread may ask.
class LinksTable
{
public:
    static const char* const kRegionalDocument; // ":/app/Jsons/Settings/Quillon/links_emails_ru.json"
    static const char* const kWorldDocument;    // ":/app/Jsons/Settings/Revidovuz/links_emails.json"

    // The process-wide table over the edition's document, loaded on the
    // first call.
    static LinksTable* Instance();

    // A table over another document, not yet loaded (tests).
    explicit LinksTable(const QString& documentPath);
    LinksTable(const LinksTable&) = delete;
    LinksTable& operator=(const LinksTable&) = delete;

    // Reads the document. When it cannot be opened, logs "Couldn't load
    // orbiquant links file: <path>" and every object stays absent; a
    // document that does not parse counts as an empty object.
    void Load();

    QString EmailByKey(const QString& key) const;
    QString LinkByKey(const QString& key) const;
    QString RemoveBgByKey(const QString& key) const;

    // "emails"
    QString Help() const;
    QString Support() const;
    // "links"
    QString Website() const;
    QString AltWebsite() const;
    QString Updates() const;
    QString Privacy() const;
    QString Tos() const;
    QString PersonalDataConsent() const;
    QString CookiePolicy() const;
    QString Newsletter() const;
    QString Pricing() const;
    QString Security() const;
    QString Contact() const;
    QString HowTo() const;
    QString ArGuide() const;
    QString HowToEditPNG() const;
    QString Webplatform() const;
    QString MediaFoundationCodecs() const;
    // "removebg"
    QString RemoveBGCreateAccount() const;
    QString RemoveBGDashBoard() const;
    QString RemoveBGTos() const;

private:
    static QString ValueOf(const std::optional<QJsonObject>& object, const QString& key);

    QString m_documentPath;
    std::optional<QJsonObject> m_emails;
    std::optional<QJsonObject> m_links;
    std::optional<QJsonObject> m_removeBg;
};
