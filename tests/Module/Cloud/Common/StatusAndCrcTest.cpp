/*
 * Checks how VexaNetworkStatus sorts the outcome of a request and what Crc32 returns. Each row of
 * a table pairs an HTTP status, a reason text and a network error number with the three verdicts
 * expected of them, and one parameterised body builds the status and compares. The plain tests
 * after it cover a default-made status, known checksums and input without bytes.
 */
#include "Module/Cloud/Common/Crc32.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct StatusCase
{
    const char* name;
    // An invalid QVariant means that no HTTP answer came, as in NeverReached, TimedOut and
    // TlsFailure.
    QVariant httpStatus;
    const char* reason;
    int networkError;
    bool ok;
    bool final;
    bool noConnection;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase; without it a failing row is printed as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatusPredicates : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(StatusPredicates, ClassifyAsTheRetryLoopsNeed)
{
    const StatusCase& c = GetParam();
    const VexaNetworkStatus status(c.httpStatus, QString::fromLatin1(c.reason), c.networkError);
    EXPECT_EQ(status.IsOk(), c.ok);
    EXPECT_EQ(status.IsFinal(), c.final);
    EXPECT_EQ(status.IsNoConnection(), c.noConnection);
}

const int kRefused = QNetworkReply::ConnectionRefusedError;
const int kNotFound = QNetworkReply::ContentNotFoundError;
const int kUnavailable = QNetworkReply::ServiceUnavailableError;

// 422 and 429 carry the same error number, 299, so the HTTP status alone makes the first final and
// the second not. A 200 with a network error is not ok, and neither is TimedOut, whose error is 0
// but which has no status. TlsFailure is the one row both final and without a connection.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusPredicates,
    ::testing::Values(StatusCase{"Ok200", 200, "OK", 0, true, false, false},
                      StatusCase{"NoContent204", 204, "No Content", 0, true, false, false},
                      StatusCase{"Redirect302", 302, "Found", 0, true, false, false},
                      StatusCase{"ErrorOn200", 200, "OK", kRefused, false, false, false},
                      StatusCase{"NeverReached", QVariant(), "Connection refused", kRefused, false, false, true},
                      StatusCase{"TimedOut", QVariant(), "", 0, false, false, true},
                      StatusCase{"NotFound404", 404, "Not Found", kNotFound, false, true, false},
                      StatusCase{"Unauthorized401", 401, "Unauthorized", 204, false, true, false},
                      StatusCase{"Forbidden403", 403, "Forbidden", 201, false, true, false},
                      StatusCase{"Unprocessable422", 422, "Unprocessable Entity", 299, false, true, false},
                      StatusCase{"Server500", 500, "Internal Server Error", 401, false, false, false},
                      StatusCase{"TooMany429", 429, "Too Many Requests", 299, false, false, false},
                      StatusCase{"Server503", 503, "Service Unavailable", kUnavailable, false, false, false},
                      StatusCase{"TlsFailure", QVariant(), "tls Initialization FAILED", 6, false, true, true}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST(VexaNetworkStatus, EmptyStatusHasIntegerZeroCodeAndNoReason)
{
    const VexaNetworkStatus status;
    EXPECT_EQ(status.HttpStatus(), QVariant(0));
    EXPECT_EQ(status.HttpCode(), 0);
    EXPECT_TRUE(status.IsEmpty());
    EXPECT_FALSE(status.IsOk());
    EXPECT_FALSE(status.IsFinal());
}

TEST(Crc32, MatchesTheStandardCheckValueAsUnsigned)
{
    // The published check value of CRC-32/IEEE has its top bit set.
    const char text[] = "123456789";
    // Length 9 leaves out the terminating zero of the ten-byte array.
    EXPECT_EQ(Crc32(text, 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("a", 1), 0xE8B7BE43u);
}

TEST(Crc32, NoBytesGiveZero)
{
    // The length decides before the content does: -1 must not turn into a huge unsigned count, nor
    // a null pointer be read for its claimed 5 bytes.
    EXPECT_EQ(Crc32("abc", 0), 0u);
    EXPECT_EQ(Crc32(nullptr, 5), 0u);
    EXPECT_EQ(Crc32("abc", -1), 0u);
}

} // namespace
