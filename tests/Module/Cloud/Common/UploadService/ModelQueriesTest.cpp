/*
 * Drives the upload service's list, count, info, update, download and delete calls against a
 * scripted HTTP peer, and checks both what goes out on the wire and what is read from the answers.
 * A test scripts the peer's answer where it needs a particular one, makes the call, then looks at
 * the result, the service's last error and the requests the peer has recorded. These requests pile
 * up for the length of a test, so the checks take the newest one or compare counts from before and
 * after a call. Targets and bodies are compared byte for byte, so parameter order, key order and
 * escaping are all part of what is tested.
 */
#include "tests/Module/Cloud/Common/UploadService/UploadServiceFixture.h"

#include "tests/support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

using velmoratest::CloudPeer;
using velmoratest::TakeLogLines;
using velmoratest::UploadServiceFixture;

using ModelQueriesTest = UploadServiceFixture;

// Gives the target when exactly one request was recorded, otherwise the number of requests in
// angle brackets, such as "<2>". A target starts with "/", so the bracketed text can't match an
// expected one, and the failed comparison shows how many requests there were.
QByteArray OnlyTarget(const std::vector<CloudPeer::Request>& requests)
{
    return requests.size() == 1 ? requests[0].target : QByteArray("<" + QByteArray::number(int(requests.size())) + ">");
}

// GetModels(40, 20) must turn into offset=40 and limit=20: the first argument is where to start,
// the second how many to take. Paging, owner and sorting come before the filter, which is left out
// altogether for an empty search.
TEST_F(ModelQueriesTest, ListAndCountAddressesWithAndWithoutFilter)
{
    // This one scripted answer serves all four requests below; the list calls find no entries in
    // it, the count calls read its 3 pages.
    m_peer.Server().Script("GET", "/api/files", CloudPeer::Json(200, R"({"data":[],"meta":{"pages":3}})"));
    // The search text is escaped twice: first as a JSON string, where a quote becomes \", then
    // percent-encoded, which makes that %5C%22. The & has to travel as %26 and the # as %23, or
    // the first would end the parameter and the second would start a URL fragment. The JSON asks
    // for a match in either the name or the alias.
    const QByteArray filter = "%7B%22%23multi%22%3A%7B%22fields%22%3A%5B%22name%22%2C%22alias%22%5D%2C%22match%22%3A%22"
                              "say%20%5C%22hi%5C%22%20%26%20%231%22%7D%7D";
    struct Case
    {
        // True calls GetModelsCount, false calls GetModels with the fixed offset and limit.
        bool count;
        QString search;
        QByteArray target;
    };
    // A count asks for pages of one entry, so the number of pages in the reply is the number of
    // entries. It needs no order and sends no sort parameters.
    const Case cases[] = {
        {false, QString(), "/api/files?limit=20&offset=40&owner=user-7&shallow=1&sortBy=uploadedAt&order=desc"},
        {false, QStringLiteral("say \"hi\" & #1"),
         "/api/files?limit=20&offset=40&owner=user-7&shallow=1&sortBy=uploadedAt&order=desc&filter=" + filter},
        {true, QString(), "/api/files?limit=1&offset=0&owner=user-7&shallow=1"},
        {true, QStringLiteral("say \"hi\" & #1"), "/api/files?limit=1&offset=0&owner=user-7&shallow=1&filter=" + filter},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        if (c.count) {
            // Starts at a value the peer never sends, so the 3 must have been written by the call.
            qint64 count = -1;
            EXPECT_TRUE(m_service.GetModelsCount(count, c.search));
            EXPECT_EQ(count, 3);
        } else {
            EXPECT_TRUE(m_service.GetModels(40, 20, c.search).empty());
        }
        // The question mark in the prefix keeps out requests to longer paths such as
        // /api/files/info.
        const auto requests = m_peer.RequestsTo("GET", "/api/files?");
        // One more request for each case: a call that sent none, or sent its request twice, ends
        // the test here, before back() could return an earlier case's request.
        ASSERT_EQ(requests.size(), ++seen);
        EXPECT_EQ(requests.back().target, c.target);
        EXPECT_EQ(requests.back().headers.value("authorization"), QByteArray("JWT tok"));
    }
}

// The list is filtered again on this side, whatever the cloud returns. Of the seven elements three
// stay: "a", owned by "user-7", and "c" and "d", owned by "ann", which counts as the same account.
// "b" has a foreign owner, "e" has no attributes, and 7 and null are no objects; none of these
// makes the call fail.
TEST_F(ModelQueriesTest, ListKeepsOwnedEntriesAndReadsTheirFlags)
{
    m_peer.Server().Script("GET", "/api/files", CloudPeer::Json(200, R"({"data":[
        {"id":"a","attributes":{"owner":"user-7","name":"Vase","alias":"SKU-1","backgroundColor":"#fff",
          "c_ver":"3","uploadedAt":1700000000123.5,"public":"1","direct":true,
          "capabilities":["x","ar_3dview"],"uploadType":"SIMPLE"}},
        {"id":"b","attributes":{"owner":"someone","public":"1"}},
        {"id":"c","attributes":{"owner":"ann","public":1,"direct":1,"capabilities":"ar_3dview","uploadType":"full"}},
        {"id":"d","attributes":{"owner":"ann","public":true,"direct":"0"}},
        {"id":"e"}, 7, null]})",
                                                                CloudPeer::Body::Gzip));
    const std::vector<SharedCloudModelData> models = m_service.GetModels(0, 10, QString());
    // ASSERT, since the lines below index into the list.
    ASSERT_EQ(models.size(), 3u);
    const CloudModelData& a = *models[0];
    EXPECT_EQ(a.Id, QStringLiteral("a"));
    EXPECT_EQ(a.Name, QStringLiteral("Vase"));
    EXPECT_EQ(a.Alias, QStringLiteral("SKU-1"));
    EXPECT_EQ(a.Owner, QStringLiteral("user-7"));
    EXPECT_EQ(a.Preview, QString());
    EXPECT_EQ(a.BackgroundColor, QStringLiteral("#fff"));
    EXPECT_EQ(a.Version, QStringLiteral("3"));
    // The half millisecond must survive, so the time may not pass through an integer on its way.
    EXPECT_EQ(a.UploadedAt, 1700000000123.5);
    EXPECT_FALSE(a.IsPrivate);
    EXPECT_TRUE(a.IsDirect);
    // The capability counts as an element of an array. Entry "c" has the same word as a bare
    // string, and its HasAR stays false.
    EXPECT_TRUE(a.HasAR);
    // "SIMPLE" in capitals gives 0, so letter case doesn't matter here; "full" gives 1 for entry
    // "c".
    EXPECT_EQ(a.UploadKind, 0);
    // The number 1 is not the text "1": private, not direct.
    const CloudModelData& c = *models[1];
    EXPECT_EQ(c.Id, QStringLiteral("c"));
    EXPECT_TRUE(c.IsPrivate);
    EXPECT_FALSE(c.IsDirect);
    EXPECT_FALSE(c.HasAR);
    EXPECT_EQ(c.UploadKind, 1);
    // Entry "d" has a real true for public, accepted like the text "1", and the text "0" for
    // direct, which is no yes.
    EXPECT_FALSE(models[2]->IsPrivate);
    EXPECT_FALSE(models[2]->IsDirect);
    EXPECT_TRUE(m_service.GetLastError().IsEmpty());

    // Only foreign entries: an empty list, and still a success.
    m_peer.Server().Script("GET", "/api/files",
                           CloudPeer::Json(200, R"({"data":[{"id":"b","attributes":{"owner":"User-7"}}]})"));
    // "User-7" differs from the account's id in one capital only: owners are compared with case.
    EXPECT_TRUE(m_service.GetModels(0, 10, QString()).empty());
    EXPECT_TRUE(m_service.GetLastError().IsEmpty());
}

// A reply with status 200 is a success even if no count can be read from it. A missing, negative
// or textual page number and a body that is no JSON all give 0 and true; only a failed request
// gives false.
TEST_F(ModelQueriesTest, CountReadsPagesAndFailuresSetTheLastError)
{
    const std::pair<QByteArray, qint64> cases[] = {
        {R"({"meta":{"pages":12}})", 12}, {R"({"meta":{"pages":0}})", 0}, {R"({"meta":{}})", 0},
        {R"({"meta":{"pages":-4}})", 0},  {R"({"meta":{"pages":"9"}})", 0}, {"not json", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        m_peer.Server().Script("GET", "/api/files", CloudPeer::Json(200, c.first));
        qint64 count = -1;
        EXPECT_TRUE(m_service.GetModelsCount(count, QString()));
        EXPECT_EQ(count, c.second);
    }

    // The HTTP status and the code in the error body differ on purpose: the last error must carry
    // 4031 from the body, not 403.
    m_peer.Server().Script("GET", "/api/files", CloudPeer::ApiError(403, "Forbidden owner", 4031));
    qint64 count = -1;
    EXPECT_FALSE(m_service.GetModelsCount(count, QString()));
    // A failed count also overwrites the caller's -1 with 0, so the return value is what tells it
    // from an empty account.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_service.GetLastError().Title(), QStringLiteral("Forbidden owner"));
    EXPECT_EQ(m_service.GetLastError().Code(), 4031);
    // A failed list looks just like an empty one. The caller can tell them apart only by the last
    // error.
    EXPECT_TRUE(m_service.GetModels(0, 5, QString()).empty());
    EXPECT_EQ(m_service.GetLastError().Code(), 4031);
}

// Three calls read the same kind of reply: the settings take its attributes apart, the information
// passes its text on, and the id by key takes data.id from it.
TEST_F(ModelQueriesTest, SettingsInformationAndIdByKeyReadTheInfoReply)
{
    const QByteArray info = R"({"data":{"id":"m-9","attributes":{"name":"Vase","alias":"SKU 1","description":"d",
        "backgroundColor":"#000","backgroundImage":"http://img","tags":["a",3,"b"],"public":"1","direct":"1",
        "uploadType":""}}})";
    m_peer.ScriptInfo("user-7", "m-9", {CloudPeer::Json(200, info, CloudPeer::Body::Zlib)});
    CloudModelParams params;
    // Tags from the reply are appended to those already in params, so "kept" stays in front; the
    // number 3 among them is skipped. A caller who wants the model's tags alone must pass in an
    // empty list.
    params.tags = QStringList{"kept"};
    // The reply has nothing for the model type, so the caller's value must come through untouched.
    params.modelType = 5;
    ASSERT_TRUE(m_service.GetModelSettings("m-9", params));
    EXPECT_EQ(params.name, QStringLiteral("Vase"));
    EXPECT_EQ(params.alias, QStringLiteral("SKU 1"));
    EXPECT_EQ(params.description, QStringLiteral("d"));
    EXPECT_EQ(params.backgroundColor, QStringLiteral("#000"));
    EXPECT_EQ(params.backgroundImage, QStringLiteral("http://img"));
    EXPECT_EQ(params.tags, QStringList({"kept", "a", "b"}));
    // Access folds two flags into one number: 0 is public, 1 is public but direct only, 2 is
    // private. Here both flags are "1", which gives 1.
    EXPECT_EQ(params.access, 1);
    EXPECT_TRUE(params.noUploadType);
    EXPECT_EQ(params.modelType, 5);

    // The last two rows are private although direct is set: without a valid public flag, direct
    // has no say. The number 1 is no valid flag here either, as in the list.
    const std::pair<QByteArray, int> accesses[] = {
        {R"("public":true,"direct":false)", 0}, {R"("public":1,"direct":"1")", 2}, {R"("direct":true)", 2}};
    for (const auto& c : accesses) {
        m_peer.ScriptInfo("user-7", "m-9",
                          {CloudPeer::Json(200, R"({"data":{"attributes":{"uploadType":"simple",)" + c.first + "}}}")});
        CloudModelParams read;
        ASSERT_TRUE(m_service.GetModelSettings("m-9", read));
        EXPECT_EQ(read.access, c.second) << c.first.toStdString();
        EXPECT_FALSE(read.noUploadType);
    }

    m_peer.ScriptInfo("user-7", "m-9", {CloudPeer::Json(200, info, CloudPeer::Body::Gzip)});
    QString text;
    ASSERT_TRUE(m_service.GetModelInfo("m-9", text));
    // The text is the reply's body after decompression, unparsed and with its line breaks and
    // spaces as sent.
    EXPECT_EQ(text, QString::fromUtf8(info));

    // A key is one path segment of its own.
    m_peer.ScriptInfo("user-7", "SKU/1 #2", {CloudPeer::Json(200, info)});
    QString id;
    ASSERT_TRUE(m_service.GetModelIdByKey("SKU/1 #2", id));
    // The id comes from the reply, not from the key asked for.
    EXPECT_EQ(id, QStringLiteral("m-9"));
    // Left unencoded, the slash would split the key into two segments and the # would cut the rest
    // off the request.
    EXPECT_EQ(OnlyTarget(m_peer.RequestsTo("GET", "/api/files/info/user-7/SKU")),
              QByteArray("/api/files/info/user-7/SKU%2F1%20%232"));

    m_peer.ScriptInfo("user-7", "gone", {CloudPeer::ApiError(404, "Not found", 404)});
    EXPECT_FALSE(m_service.GetModelIdByKey("gone", id));
    EXPECT_EQ(m_service.GetLastError().Title(), QStringLiteral("Not found"));
    EXPECT_FALSE(m_service.GetModelInfo("gone", text));
    EXPECT_FALSE(m_service.GetModelSettings("gone", params));
}

// UpdateModel compares two sets of parameters and sends up to two requests: a PATCH with the
// changed attributes and, if the model turns public or private, a PUT with the new access. Every
// PATCH carries directOnly, worked out from the new access, even if only a tag changed. Without a
// difference that can be sent, nothing goes out and the call still succeeds.
TEST_F(ModelQueriesTest, UpdateSendsOnlyTheChanges)
{
    CloudModelParams base;
    base.name = "Vase";
    base.alias = "SKU";
    base.description = "old";
    base.tags = QStringList{"a", "b"};
    // Starts out private, so directOnly is false in all the table's bodies and only the case that
    // changes the access needs a PUT.
    base.access = 2;
    base.controlsData = {1.0f, 2.5f};
    base.backgroundImage = "img";
    base.backgroundColor = "#fff";

    struct Case
    {
        const char* name;
        std::function<void(CloudModelParams&)> edit;
        QByteArray update; // empty: no update request
        QByteArray access; // empty: no access request
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Emptying a field means different things. An emptied alias, background image or tag list is
    // sent and clears the value in the cloud, while an emptied name, description, colour or
    // controls list is not sent at all. In the expected bodies the keys are in alphabetical order,
    // whatever the order of the edits, and whole controls keep their ".0".
    const Case cases[] = {
        {"nothing", [](CloudModelParams&) {}, "", ""},
        {"model type only", [](CloudModelParams& p) { p.modelType = 3; }, "", ""},
        {"access 2 to 0", [](CloudModelParams& p) { p.access = 0; },
         R"({"data":{"attributes":{"directOnly":false},"id":"m/1","type":"file"}})",
         R"({"data":{"attributes":{"public":true},"id":"m/1","type":"file"}})"},
        {"tags cleared", [](CloudModelParams& p) { p.tags = QStringList{"", ""}; },
         R"({"data":{"attributes":{"directOnly":false,"meta":{"tags":[]}},"id":"m/1","type":"file"}})", ""},
        {"controls cleared, colour emptied, image emptied",
         [](CloudModelParams& p) {
             // Three fields are emptied, but only the image shows up in the expected body.
             p.controlsData.clear();
             p.backgroundColor.clear();
             p.backgroundImage.clear();
         },
         R"({"data":{"attributes":{"directOnly":false,"meta":{"backgroundImage":""}},"id":"m/1","type":"file"}})", ""},
        {"controls changed", [](CloudModelParams& p) { p.controlsData = {1.0f, 0.25f, -3.0f}; },
         R"({"data":{"attributes":{"directOnly":false,"meta":{"controlsData":[1.0,0.25,-3.0]}},"id":"m/1","type":"file"}})",
         ""},
        {"name emptied, alias cleared, description emptied",
         [](CloudModelParams& p) {
             // Only the alias can be cleared this way; the emptied name and description leave no
             // trace in the body.
             p.name.clear();
             p.alias.clear();
             p.description.clear();
         },
         R"({"data":{"attributes":{"directOnly":false,"meta":{"alias":""}},"id":"m/1","type":"file"}})", ""},
        {"renamed with quotes", [](CloudModelParams& p) { p.name = "A \"B\""; p.description = "new"; },
         R"({"data":{"attributes":{"directOnly":false,"meta":{"description":"new","name":"A \"B\""}},"id":"m/1","type":"file"}})",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudModelParams after = base;
        c.edit(after);
        // Counted before the call, as earlier cases have left their requests with the peer; the
        // difference also shows a request that should not have been sent.
        const size_t updates = m_peer.RequestsTo("PATCH", "/api/files/update").size();
        const size_t accesses = m_peer.RequestsTo("PUT", "/api/files/access").size();
        EXPECT_TRUE(m_service.UpdateModel("m/1", base, after));
        const auto updateRequests = m_peer.RequestsTo("PATCH", "/api/files/update");
        const auto accessRequests = m_peer.RequestsTo("PUT", "/api/files/access");
        // ASSERT, because back() below would otherwise read an earlier case's body, or an empty
        // list.
        ASSERT_EQ(updateRequests.size(), updates + (c.update.isEmpty() ? 0 : 1));
        ASSERT_EQ(accessRequests.size(), accesses + (c.access.isEmpty() ? 0 : 1));
        if (!c.update.isEmpty()) {
            EXPECT_EQ(updateRequests.back().body, c.update);
        }
        if (!c.access.isEmpty()) {
            EXPECT_EQ(accessRequests.back().body, c.access);
            // The access follows the update.
            EXPECT_GE(accessRequests.back().receivedMs, updateRequests.back().receivedMs);
        }
    }

    // Public to direct-only: the flag travels in the update, no access request.
    CloudModelParams open = base;
    open.access = 0;
    CloudModelParams direct = open;
    // Access 0 and 1 are both public, so the public flag doesn't change and there is nothing for a
    // PUT to say.
    direct.access = 1;
    const size_t accesses = m_peer.RequestsTo("PUT", "/api/files/access").size();
    EXPECT_TRUE(m_service.UpdateModel("m/1", open, direct));
    EXPECT_EQ(m_peer.RequestsTo("PATCH", "/api/files/update").back().body,
              QByteArray(R"({"data":{"attributes":{"directOnly":true},"id":"m/1","type":"file"}})"));
    EXPECT_EQ(m_peer.RequestsTo("PUT", "/api/files/access").size(), accesses);

    // A NaN control never equals itself: the list is sent again.
    CloudModelParams withNan = base;
    withNan.controlsData = {nan};
    EXPECT_TRUE(m_service.UpdateModel("m/1", withNan, withNan));
    // JSON has no NaN, so the control is written as null.
    EXPECT_EQ(m_peer.RequestsTo("PATCH", "/api/files/update").back().body,
              QByteArray(R"({"data":{"attributes":{"directOnly":false,"meta":{"controlsData":[null]}},"id":"m/1","type":"file"}})"));
}

// Going from private to public needs both requests, in order: the update's failure must keep the
// access as it was, and the access request's failure must make the whole call fail although the
// update went through.
TEST_F(ModelQueriesTest, FailedUpdateStopsBeforeTheAccessRequest)
{
    m_peer.ScriptUpdate({CloudPeer::ApiError(422, "Bad alias", 11)});
    CloudModelParams before;
    before.access = 2;
    CloudModelParams after;
    after.access = 0;
    EXPECT_FALSE(m_service.UpdateModel("m-1", before, after));
    EXPECT_EQ(m_service.GetLastError().Title(), QStringLiteral("Bad alias"));
    EXPECT_TRUE(m_peer.RequestsTo("PUT", "/api/files/access").empty());

    // The update now succeeds, so the call gets as far as the access request.
    m_peer.ScriptUpdate({CloudPeer::Json(200, "{}")});
    m_peer.ScriptAccess({CloudPeer::Json(404, "")});
    EXPECT_FALSE(m_service.UpdateModel("m-1", before, after));
    // The 404 has an empty body and so no code of its own; the HTTP status stands in for it.
    EXPECT_EQ(m_service.GetLastError().Code(), 404);
    // Exactly one: the first call sent none, and the 404 is not tried again.
    EXPECT_EQ(m_peer.RequestsTo("PUT", "/api/files/access").size(), 1u);
    after.access = 2;
    before.access = 0;
    m_peer.ScriptAccess({CloudPeer::Json(200, "{}")});
    // Sets the access directly, without an update before it; 2 becomes public false.
    EXPECT_TRUE(m_service.SetFileAccess("m-1", 2));
    EXPECT_EQ(m_peer.RequestsTo("PUT", "/api/files/access").back().body,
              QByteArray(R"({"data":{"attributes":{"public":false},"id":"m-1","type":"file"}})"));
}

TEST_F(ModelQueriesTest, DownloadUrlsInOrderAndDeleteEncodesTheId)
{
    m_peer.ScriptDownload("m 1", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":["u2","u1","u3"]}}})")});
    // The urls keep the order of the reply and are not sorted.
    EXPECT_EQ(m_service.GetDownloadUrls("m 1"), QStringList({"u2", "u1", "u3"}));
    // Has to be checked before the next downloads, whose targets start with the same prefix and
    // would make OnlyTarget return a number.
    EXPECT_EQ(OnlyTarget(m_peer.RequestsTo("GET", "/api/files/download/")), QByteArray("/api/files/download/m%201"));
    m_peer.ScriptDownload("none", {CloudPeer::Json(200, R"({"data":{}})")});
    EXPECT_TRUE(m_service.GetDownloadUrls("none").isEmpty());
    // A reply without urls is a success with an empty list. The failed download below returns the
    // same empty list but sets the last error.
    EXPECT_TRUE(m_service.GetLastError().IsEmpty());
    m_peer.ScriptDownload("bad", {CloudPeer::ApiError(404, "No such model", 404)});
    EXPECT_TRUE(m_service.GetDownloadUrls("bad").isEmpty());
    EXPECT_EQ(m_service.GetLastError().Title(), QStringLiteral("No such model"));

    m_peer.ScriptDelete("a/b?c", {CloudPeer::Json(204, "")});
    EXPECT_TRUE(m_service.DeleteModel("a/b?c"));
    const auto deletes = m_peer.RequestsTo("DELETE", "/api/files/");
    ASSERT_EQ(deletes.size(), 1u);
    // Encoded, the slash and the question mark stay part of the id; unencoded, the delete would go
    // to the path a/b with a query "c".
    EXPECT_EQ(deletes[0].target, QByteArray("/api/files/a%2Fb%3Fc"));
    EXPECT_TRUE(deletes[0].body.isEmpty());
    EXPECT_EQ(deletes[0].headers.value("authorization"), QByteArray("JWT tok"));

    m_peer.ScriptDelete("m-2", {CloudPeer::ApiError(403, "Not yours", 403)});
    EXPECT_FALSE(m_service.DeleteModel("m-2"));
    EXPECT_EQ(m_service.GetLastError().Title(), QStringLiteral("Not yours"));
    // "..", which would climb out of api/files, is refused without a request.
    EXPECT_FALSE(m_service.DeleteModel(".."));
    // The two are "a/b?c" and "m-2", whose refusal by the cloud still counts as a request.
    // Percent-encoding leaves dots as they are, so it can't make ".." harmless and the id has to
    // be turned down before sending.
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/").size(), 2u);
}

} // namespace
