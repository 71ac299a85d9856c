#pragma once

#include "Sources/Utils/RegService/RegService.h"
#include "tests/support/CloudPeer.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace velmoratest {

// The two-factor code oathtool gives for a base32 secret at a time.
QString OathtoolCode(const QByteArray& base32Secret, qint64 unixSeconds);

// The account service against the loopback peer, with two accounts: "ann"
// signs in with a password, "tia" also with a two-factor code.
class AccountPeerTest : public ::testing::Test
{
protected:
    static constexpr qint64 kClock = 1767225615; // 2026-01-01 00:00:15 UTC
    static const QByteArray kSecret;
    static const QString kAnn;
    static const QString kAnnPassword;
    static const QString kTia;
    static const QString kTiaPassword;

    void SetUp() override;
    void TearDown() override;

    RegService& Service() { return RegService::Instance(); }
    UsersPeer& Users() { return m_peer.Users(); }
    // A record that signs in as the account.
    SharedUserInfo SignInRecord(const QString& username, const QString& password) const;
    // A record holding a token the peer handed out for the account.
    SharedUserInfo Authorized(const QString& username, const QString& tokenType = QStringLiteral("JWT"));
    // Requests of the users API (and the regional check) so far.
    std::vector<CloudPeer::Request> UsersRequests();

    CloudPeer m_peer;
};

} // namespace velmoratest
