/*
 * Checks how a user record is read from a JSON reply, merged into a record already held, cleared,
 * and turned into a link to a model. One full reply, kAnswer, feeds the parsing, decompression,
 * merge and clearing tests, so a changed value there shifts expectations in several of them.
 * Fresh, parsed and cleared records differ in their empty values: a fresh one has the plan "free"
 * and the price -1, a reply that lacks them gives an empty plan and 0, and clearing gives an empty
 * plan and -1. The link test replaces the installed web sites and must put the built-in ones back.
 */
#include "Sources/Utils/RegService/UserInfo.h"

#include "Sources/Utils/Languages/Edition.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// Several entries are there to be told apart. The "files" entry comes before the plans and must be
// passed over; "Plan" with a capital comes before "plan" and must win; the token sits in "meta",
// outside "data"; "settings" is JSON inside a string and stays text; and the nested Facebook
// "name" must not be mixed up with the user's own "name".
const QByteArray kAnswer = R"({
  "meta":{"jwt":"jwt-1"},
  "included":[{"type":"files","id":"x"},
              {"type":"Plan","id":"pro","attributes":{"alias":"pro","title":"Pro","level":30}},
              {"type":"plan","id":"second","attributes":{"alias":"s","title":"Second"}}],
  "data":{"type":"user","id":"u-7","links":{"self":"https://api.test/api/users/u-7"},
    "attributes":{"username":"ann%40x.org","alias":"ann","firstName":"Ann","lastName":"Lee","birthday":"1990.01.02",
      "name":"A. Lee","companyName":"Scans","companyEmail":"c@x.org","shortDescription":"s","longDescription":"l",
      "website":"w","country":"DEU","state":"BE","zipCode":"10115","addressLine1":"a1","addressLine2":"a2",
      "city":"Berlin","phone":"+49","plan":"pro","models":12,"modelPrice":2.5,"nextCycle":1767225600000,
      "settings":"{\"k\":1}",
      "facebook":{"id":"fb","displayName":"Ann L","name":{"first":"Ann","last":"L"}}}}})";

TEST(UserInfo, FreshRecord)
{
    const UserInfo user;
    EXPECT_EQ(user.tokenType, QStringLiteral("JWT"));
    EXPECT_EQ(user.plan, QStringLiteral("free"));
    EXPECT_FLOAT_EQ(user.modelPrice, -1.0f);
    EXPECT_FALSE(user.planInfo);
    EXPECT_FALSE(user.IsValid());
}

// Fills one record step by step, each step adding a field that outranks the earlier ones. The
// display name is taken from first and last name together, then the first name, the name, the
// alias and at last the user name.
TEST(UserInfo, ValidityAndNames)
{
    UserInfo user;
    user.username = QStringLiteral("ann");
    EXPECT_FALSE(user.IsValid()) << "no token";
    user.jwt = QStringLiteral("t");
    EXPECT_TRUE(user.IsValid()) << "an empty id does not matter";
    user.id = QStringLiteral("id-1");
    EXPECT_EQ(user.GetAliasOrUserName(), QStringLiteral("ann"));
    // The two fallbacks differ when there is no alias: the method gives the user name "ann", the
    // free function gives the id "id-1".
    EXPECT_EQ(GetAliasOrFirst(user), QStringLiteral("id-1"));
    EXPECT_EQ(user.GetDisplayName(), QStringLiteral("ann"));
    user.alias = QStringLiteral("ann-scans");
    EXPECT_EQ(user.GetAliasOrUserName(), QStringLiteral("ann-scans"));
    EXPECT_EQ(GetAliasOrFirst(user), QStringLiteral("ann-scans"));
    EXPECT_EQ(user.GetDisplayName(), QStringLiteral("ann-scans"));
    user.name = QStringLiteral("A. Lee");
    EXPECT_EQ(user.GetDisplayName(), QStringLiteral("A. Lee"));
    user.firstName = QStringLiteral("Ann");
    EXPECT_EQ(user.GetDisplayName(), QStringLiteral("Ann"));
    user.lastName = QStringLiteral("Lee");
    EXPECT_EQ(user.GetDisplayName(), QStringLiteral("Ann Lee"));
}

TEST(UserInfo, ReadsEveryFieldOfAUsersAnswer)
{
    const SharedUserInfo user = UserInfo::FromJson(kAnswer);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->jwt, QStringLiteral("jwt-1"));
    EXPECT_EQ(user->id, QStringLiteral("u-7"));
    EXPECT_EQ(user->selfLink, QStringLiteral("https://api.test/api/users/u-7"));
    EXPECT_EQ(user->username, QStringLiteral("ann@x.org")) << "percent-decoded";
    // The reply names no token type, so the default of a fresh record remains.
    EXPECT_EQ(user->tokenType, QStringLiteral("JWT"));
    EXPECT_EQ(user->alias, QStringLiteral("ann"));
    EXPECT_EQ(user->firstName, QStringLiteral("Ann"));
    EXPECT_EQ(user->lastName, QStringLiteral("Lee"));
    EXPECT_EQ(user->birthday, QStringLiteral("1990.01.02"));
    EXPECT_EQ(user->name, QStringLiteral("A. Lee"));
    EXPECT_EQ(user->companyName, QStringLiteral("Scans"));
    EXPECT_EQ(user->companyEmail, QStringLiteral("c@x.org"));
    EXPECT_EQ(user->shortDescription, QStringLiteral("s"));
    EXPECT_EQ(user->longDescription, QStringLiteral("l"));
    EXPECT_EQ(user->website, QStringLiteral("w"));
    EXPECT_EQ(user->country, QStringLiteral("DEU"));
    EXPECT_EQ(user->state, QStringLiteral("BE"));
    EXPECT_EQ(user->zipCode, QStringLiteral("10115"));
    EXPECT_EQ(user->addressLine1, QStringLiteral("a1"));
    EXPECT_EQ(user->addressLine2, QStringLiteral("a2"));
    EXPECT_EQ(user->city, QStringLiteral("Berlin"));
    EXPECT_EQ(user->phone, QStringLiteral("+49"));
    EXPECT_EQ(user->plan, QStringLiteral("pro"));
    EXPECT_EQ(user->models, 12);
    EXPECT_FLOAT_EQ(user->modelPrice, 2.5f);
    // The value is far above 4294967295, the largest 32-bit number, so the field and its parsing
    // need 64 bits.
    EXPECT_EQ(user->nextCycle, 1767225600000ULL);
    EXPECT_EQ(user->settings, QStringLiteral("{\"k\":1}"));
    EXPECT_EQ(user->facebookId, QStringLiteral("fb"));
    EXPECT_EQ(user->facebookDisplayName, QStringLiteral("Ann L"));
    EXPECT_EQ(user->facebookFirstName, QStringLiteral("Ann"));
    EXPECT_EQ(user->facebookLastName, QStringLiteral("L"));
    ASSERT_TRUE(user->planInfo) << "\"Plan\" counts as a plan";
    EXPECT_EQ(user->planInfo->title, QStringLiteral("Pro")) << "the first plan wins";
    // The reply carries no kind. For the plan with alias "pro" and level 30 it comes out as 3.
    EXPECT_EQ(user->planInfo->kind, 3);
    EXPECT_TRUE(user->IsValid());
}

// A bad body still gives a record, never null, so a caller has to look at IsValid() rather than at
// the pointer.
TEST(UserInfo, AnythingButAUsersAnswerGivesEmptyValues)
{
    // The first three bodies fail by shape: no JSON, an array at the top, an array as "data". The
    // last has the right shape but values that do not fit: 1.5 is no whole number, -3 is negative
    // for an unsigned field, 1e300 exceeds a float, and 7 is no string. Each such value reads as 0
    // or empty instead of being rounded, wrapped or converted.
    for (const QByteArray& body : {QByteArray("not json"), QByteArray("[]"), QByteArray("{\"data\":[1]}"),
                                   QByteArray("{\"data\":{\"attributes\":{\"models\":1.5,\"nextCycle\":-3,"
                                              "\"modelPrice\":1e300,\"username\":7}}}")}) {
        const SharedUserInfo user = UserInfo::FromJson(body);
        ASSERT_TRUE(user);
        EXPECT_TRUE(user->plan.isEmpty()) << body.constData();
        EXPECT_EQ(user->models, 0) << body.constData();
        EXPECT_FLOAT_EQ(user->modelPrice, 0.0f) << body.constData();
        EXPECT_EQ(user->nextCycle, 0u) << body.constData();
        EXPECT_TRUE(user->username.isEmpty()) << body.constData();
        EXPECT_FALSE(user->IsValid());
    }
}

QString g_messages;

// Appends to g_messages, which keeps growing until it is cleared, so a test clears it before
// installing this handler.
void Collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages += text + QLatin1Char('\n');
}

TEST(UserInfo, CompressedAnswersReadAsPlainOnes)
{
    // The uncompressed body goes through the same entry point and serves as the reference for the
    // gzip and zlib forms.
    const SharedUserInfo plain = UserInfo::FromReplyBody(kAnswer);
    for (const QByteArray& body : {velmoratest::GzipBytes(kAnswer), velmoratest::ZlibBytes(kAnswer)}) {
        const SharedUserInfo inflated = UserInfo::FromReplyBody(body);
        EXPECT_EQ(inflated->jwt, plain->jwt);
        EXPECT_EQ(inflated->username, plain->username);
        EXPECT_EQ(inflated->facebookLastName, plain->facebookLastName);
        EXPECT_EQ(inflated->nextCycle, plain->nextCycle);
        ASSERT_TRUE(inflated->planInfo);
        EXPECT_EQ(inflated->planInfo->title, plain->planInfo->title);
    }

    g_messages.clear();
    // The handler is swapped for a single call and put back before the checks, so messages from
    // elsewhere do not mix in.
    const QtMessageHandler previous = qInstallMessageHandler(&Collect);
    // Three bytes that are neither valid JSON nor a whole compressed stream. The attempt to
    // inflate them is visible in the logged message, and the result is an empty record.
    const SharedUserInfo tiny = UserInfo::FromReplyBody("{}x");
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.contains(QStringLiteral("uncompress: Input data is truncated"))) << g_messages.toStdString();
    EXPECT_TRUE(tiny->id.isEmpty());
}

TEST(UserInfo, MergeKeepsIdentityAndSecretsAnAnswerLacks)
{
    // Holds a value for each field that the first reply below lacks or leaves empty, so that a
    // field wrongly overwritten shows up.
    auto kept = std::make_shared<UserInfo>();
    kept->id = QStringLiteral("u-7");
    kept->jwt = QStringLiteral("kept-token");
    kept->tokenType = QStringLiteral("Bearer");
    kept->password = QStringLiteral("typed");
    kept->username = QStringLiteral("ann@x.org");
    kept->alias = QStringLiteral("ann");
    kept->firstName = QStringLiteral("Ann");
    kept->optin = true;
    kept->planInfo = std::make_shared<PlanData>(20);

    // No "meta", an empty first name, no plan included.
    kept->MergeFrom(UserInfo::FromJson(R"({"data":{"id":"","attributes":{"firstName":"","lastName":"Lee",
        "plan":"pro","models":4,"modelPrice":1.5}}})"));
    // Token, id, user name and alias survive a reply that omits them or sends them empty. An
    // ordinary profile text does not: the empty first name replaces "Ann".
    EXPECT_EQ(kept->jwt, QStringLiteral("kept-token"));
    EXPECT_EQ(kept->id, QStringLiteral("u-7"));
    EXPECT_EQ(kept->password, QStringLiteral("typed"));
    EXPECT_EQ(kept->username, QStringLiteral("ann@x.org"));
    EXPECT_EQ(kept->alias, QStringLiteral("ann"));
    EXPECT_TRUE(kept->firstName.isEmpty()) << "profile texts are always taken";
    EXPECT_EQ(kept->lastName, QStringLiteral("Lee"));
    EXPECT_EQ(kept->plan, QStringLiteral("pro"));
    EXPECT_EQ(kept->models, 4);
    EXPECT_FLOAT_EQ(kept->modelPrice, 1.5f);
    // A parsed record carries "JWT" by default, so copying its token type blindly would turn
    // "Bearer" into "JWT".
    EXPECT_EQ(kept->tokenType, QStringLiteral("Bearer"));
    EXPECT_TRUE(kept->optin);
    ASSERT_TRUE(kept->planInfo);
    // The plan name is already "pro" while the details are still those of level 20: details change
    // only when a reply includes a plan.
    EXPECT_EQ(kept->planInfo->level, 20);

    kept->MergeFrom(UserInfo::FromJson(kAnswer));
    EXPECT_EQ(kept->jwt, QStringLiteral("jwt-1"));
    EXPECT_EQ(kept->planInfo->title, QStringLiteral("Pro"));
    // Merging a record into itself or merging null must change nothing; the first name from the
    // last reply is still there afterwards.
    kept->MergeFrom(kept);
    kept->MergeFrom(nullptr);
    EXPECT_EQ(kept->firstName, QStringLiteral("Ann"));
}

TEST(UserInfo, ClearEmptiesAllButTheConsent)
{
    const SharedUserInfo user = UserInfo::FromJson(kAnswer);
    // Password and consent are not in the reply, so they are set by hand to give Clear() something
    // to empty and something to keep.
    user->password = QStringLiteral("typed");
    user->optin = true;
    user->Clear();
    EXPECT_TRUE(user->jwt.isEmpty());
    EXPECT_TRUE(user->password.isEmpty());
    // Token type and plan become empty rather than going back to "JWT" and "free", so a cleared
    // record is not the same as a newly made one.
    EXPECT_TRUE(user->tokenType.isEmpty());
    EXPECT_TRUE(user->username.isEmpty());
    EXPECT_TRUE(user->settings.isEmpty());
    EXPECT_TRUE(user->selfLink.isEmpty());
    EXPECT_TRUE(user->plan.isEmpty());
    EXPECT_FALSE(user->planInfo);
    EXPECT_EQ(user->models, 0);
    EXPECT_EQ(user->nextCycle, 0u);
    EXPECT_FLOAT_EQ(user->modelPrice, -1.0f);
    EXPECT_TRUE(user->optin);
}

TEST(UserInfo, ModelLinkFollowsTheEditionAndEncodesItsSegments)
{
    // Four different hosts, so a link built from the wrong site cannot match by accident.
    WebSites sites;
    sites.world = QStringLiteral("https://w.test/");
    sites.regional = QStringLiteral("https://r.test/");
    sites.worldStaging = QStringLiteral("https://ws.test/");
    sites.regionalStaging = QStringLiteral("https://rs.test/");
    WebSites::Install(sites);
    UserInfo user;
    user.id = QStringLiteral("id-1");
    // The regional site puts the owner directly after the host; the world site has "u/" in
    // between.
    const QString base = IsRegionalEdition() ? QStringLiteral("https://r.test/") : QStringLiteral("https://w.test/u/");
    // With no alias the id names the owner. The two UTF-8 bytes C3 BC of the umlaut become %C3%BC.
    EXPECT_EQ(user.MakeModelLink(QByteArray("m\xc3\xbc")), base + QStringLiteral("id-1/m%C3%BC"));
    user.alias = QStringLiteral("a/b");
    // Slash, question mark and hash are encoded, so "../x?y#z" stays one path segment and can
    // neither climb a folder nor start a query or fragment. The alias now takes the place of the
    // id.
    EXPECT_EQ(user.MakeModelLink(QStringLiteral("../x?y#z")), base + QStringLiteral("a%2Fb/..%2Fx%3Fy%23z"));
    // Dot segments would lead elsewhere on the site: an alias of dots gives
    // way to the id, a model id of dots gives no link.
    for (const char* dots : {".", ".."}) {
        SCOPED_TRACE(dots);
        user.alias = QString::fromLatin1(dots);
        EXPECT_EQ(user.MakeModelLink(QStringLiteral("m1")), base + QStringLiteral("id-1/m1"));
        user.alias = QStringLiteral("a");
        EXPECT_TRUE(user.MakeModelLink(QString::fromLatin1(dots)).isEmpty());
    }
    // A reply with neither alias nor id names no owner, and an empty model
    // id no model: no page of a model is known, so no link is made.
    for (const char* alias : {"", ".", ".."}) {
        SCOPED_TRACE(alias);
        // This record has no id, so an alias that is empty or made of dots leaves nothing to fall
        // back on.
        UserInfo nobody;
        nobody.alias = QString::fromLatin1(alias);
        EXPECT_TRUE(nobody.MakeModelLink(QStringLiteral("m1")).isEmpty());
        EXPECT_TRUE(nobody.MakeModelLink(QByteArray("m1")).isEmpty());
    }
    user.alias = QStringLiteral("a");
    EXPECT_TRUE(user.MakeModelLink(QString()).isEmpty());
    // The installed sites outlive this test. The checks above are all EXPECTs, which do not leave
    // the body, so a failed one still reaches this line.
    WebSites::Install(WebSites::BuiltIn());
}

} // namespace
