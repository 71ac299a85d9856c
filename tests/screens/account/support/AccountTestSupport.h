/*
 * Puts the account screen tests into a signed-in state with known plans and texts. A PlanSpec
 * becomes a plan object through PlanJson, which PlansBody wraps into a whole reply and whose
 * result can also be handed to SignInAtPeer. That function registers the user at the peer first
 * and then makes the user current in RegService and sets the gate, both of which are process-wide,
 * so a test has to reset them itself. The remaining helpers install the English texts, check a
 * widget's texts and save its picture.
 */
#pragma once

#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/Translator.h"
#include "screens/account/SignInGate.h"
#include "tests/support/CloudPeer.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkProxy>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The account screens at the loopback cloud peer: plans, a signed-in user
// the peer knows, English texts, screenshots.
namespace accounttest {

#ifdef VELMORA_TEST_OUTPUT_DIR
// Under the test command's X server the screens are drawn there (at its
// screen size), so the screenshots show what an operator sees; offscreen
// otherwise. Chosen before main makes the application.
inline bool UseXServerWhenThere()
{
    static const bool once = [] {
        // A platform that is already set wins. "xcb" is chosen only with QT_QPA_PLATFORM empty or
        // unset and DISPLAY filled.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }();
    return once;
}
// Initialising this variable is what makes the choice. Qt reads the environment variable while the
// application object is built, so setting it later would change nothing.
inline const bool g_xServerWhenThere = UseXServerWhenThere();
#endif

// One plan resource object of the payments API.
struct PlanSpec
{
    const char* id;
    int level;
    const char* title;
    double monthAmount = 0;
    double yearAmount = 0;
    int views = 0;
    int embeddings = 0;
    bool noWatermark = false;
    bool unlisted = false;
    bool hdzoom = false;
    bool hidden = false;
};

inline QJsonObject PlanJson(const PlanSpec& spec)
{
    auto flag = [](bool on) { return QJsonObject{{QStringLiteral("value"), on ? 1 : 0}}; };
    const QString id = QString::fromLatin1(spec.id);
    QJsonObject attributes{
        {QStringLiteral("alias"), id},
        {QStringLiteral("title"), QString::fromLatin1(spec.title)},
        {QStringLiteral("level"), spec.level},
        {QStringLiteral("month"), QStringLiteral("M-") + id},
        {QStringLiteral("year"), QStringLiteral("Y-") + id},
        {QStringLiteral("meta"),
         QJsonObject{{QStringLiteral("views"), QJsonObject{{QStringLiteral("value"), spec.views}}},
                     {QStringLiteral("embeddings"), QJsonObject{{QStringLiteral("value"), spec.embeddings}}},
                     {QStringLiteral("noWatermark"), flag(spec.noWatermark)},
                     {QStringLiteral("unlistedModels"), flag(spec.unlisted)},
                     {QStringLiteral("hdzoom"), flag(spec.hdzoom)}}},
        {QStringLiteral("subs"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("month")},
                                {QStringLiteral("price"), 2.5},
                                {QStringLiteral("definition"),
                                 QJsonObject{{QStringLiteral("amount"),
                                              QJsonObject{{QStringLiteral("value"),
                                                           QString::number(spec.monthAmount)}}}}}},
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("year")},
                                {QStringLiteral("price"), 2.5},
                                {QStringLiteral("definition"),
                                 QJsonObject{{QStringLiteral("amount"),
                                              QJsonObject{{QStringLiteral("value"),
                                                           QString::number(spec.yearAmount)}}}}}}}}};
    QJsonObject plan{{QStringLiteral("id"), id}, {QStringLiteral("type"), QStringLiteral("plan")},
                     {QStringLiteral("attributes"), attributes}};
    // The key sits beside "attributes", not inside it, and a visible plan has no such key at all
    // instead of a false one.
    if (spec.hidden)
        plan.insert(QStringLiteral("hidden"), true);
    return plan;
}

// Keeps the order of the specs; an empty list gives {"data":[]}.
inline QByteArray PlansBody(const std::vector<PlanSpec>& specs)
{
    QJsonArray data;
    for (const PlanSpec& spec : specs)
        data.append(PlanJson(spec));
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

// The plans of the studio's web site: free, premium, business, a hidden one.
inline std::vector<PlanSpec> StandardPlans()
{
    // The values are matched to the PlanSpec fields by position, so a field inserted in the middle
    // would shift them. The first three rows stop at hdzoom and leave hidden at false; the last
    // row's closing true is hidden.
    return {{"free", 0, "Free", 0, 0, 2000, 5, true, true, true},
            {"premium", 30, "Premium", 19.99, 199.9, 25000, 50, true, false, true},
            {"business", 35, "Business", 20, 200, 50000, 200, true, true, true},
            {"secret", 36, "Secret", 1, 1, 1, 1, false, false, false, true}};
}

// Signs a user in that the peer knows (its token refreshes), with the plan
// as its included plan record, and makes it the current user.
inline SharedUserInfo SignInAtPeer(velmoratest::CloudPeer& peer, const QString& username, const QJsonObject& plan,
                                   const QString& planId, quint64 nextCycle, const QJsonObject& extra = {})
{
    velmoratest::UsersPeer::Account account;
    account.username = username;
    account.password = QStringLiteral("old-secret-1");
    account.alias = QStringLiteral("ann");
    // The extra attributes go in first, so the fixed keys below replace entries of the same name.
    QJsonObject attributes = extra;
    attributes.insert(QStringLiteral("plan"), planId);
    attributes.insert(QStringLiteral("models"), 7);
    // JSON numbers are doubles here, so a value is exact up to 2^53.
    attributes.insert(QStringLiteral("nextCycle"), static_cast<double>(nextCycle));
    attributes.insert(QStringLiteral("firstName"), QStringLiteral("Ann"));
    attributes.insert(QStringLiteral("lastName"), QStringLiteral("Lee"));
    account.attributes = attributes;
    account.plan = plan;
    // The account must be known to the peer before a token is issued for it. Its id is not set
    // here and is read back from the peer below.
    peer.Users().AddAccount(account);
    const QString token = peer.Users().IssueToken(username);

    // The user is made by parsing a reply-shaped document, with the token under "meta" and the
    // plan under "included", instead of being filled field by field.
    QJsonObject root{{QStringLiteral("data"),
                      QJsonObject{{QStringLiteral("type"), QStringLiteral("user")},
                                  {QStringLiteral("id"), peer.Users().AccountOf(username).id},
                                  {QStringLiteral("attributes"), [&] {
                                       // A copy, so that username and alias appear in the reply
                                       // only; the peer's account holds them in fields of its own.
                                       QJsonObject a = attributes;
                                       a.insert(QStringLiteral("username"), username);
                                       a.insert(QStringLiteral("alias"), account.alias);
                                       return a;
                                   }()}}},
                     {QStringLiteral("meta"), QJsonObject{{QStringLiteral("jwt"), token}}}};
    // An empty plan object leaves "included" out, which gives a user without a plan record.
    if (!plan.isEmpty())
        root.insert(QStringLiteral("included"), QJsonArray{plan});
    SharedUserInfo user = UserInfo::FromJson(QJsonDocument(root).toJson(QJsonDocument::Compact));
    // The document carries no password, so it is added after parsing and before the user becomes
    // current.
    user->password = account.password;
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    // Returns what RegService holds now, not the local pointer.
    return RegService::Instance().GetCurrentUser();
}

#ifdef VELMORA_EN_CATALOGUE
// The English catalogue, compiled for the suite (the edition embeds the
// Russian one only); installed for the object's lifetime.
class EnglishTexts
{
public:
    // Needs an application object. A catalogue that does not load is reported as a failure, but
    // the test goes on.
    EnglishTexts()
    {
        EXPECT_TRUE(m_english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
        QCoreApplication::installTranslator(&m_english);
    }
    ~EnglishTexts() { QCoreApplication::removeTranslator(&m_english); }

private:
    QTranslator m_english;
};
#endif

// No "#Key" left untranslated among the widget's texts.
inline void ExpectNoKeysShown(QWidget* widget)
{
    // Looks at the window title and at labels and buttons at any depth. Texts of other widgets,
    // such as input lines or combo boxes, are not covered.
    QStringList texts{widget->windowTitle()};
    for (QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        texts << button->text();
    // A "#" is allowed where the text contains "#000000" or is a colour as a whole. So "#1a2b3c"
    // passes, while "#Save" is reported as an untranslated key.
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QLatin1Char('#')) && !text.contains(QStringLiteral("#000000")) &&
                     !QColor::isValidColor(text))
            << text.toStdString();
}

#ifdef VELMORA_TEST_OUTPUT_DIR
inline void SaveScreenshot(QWidget* widget, const QString& name)
{
    // Grabs the whole window the widget belongs to, even when the widget is only a part of it.
    const QImage image = widget->window()->grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(!image.isNull() && image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}
#endif

} // namespace accounttest
