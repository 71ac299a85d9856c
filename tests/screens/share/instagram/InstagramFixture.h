#pragma once

#include "screens/share/instagram/InstagramApi.h"
#include "tests/support/InstagramPeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <gtest/gtest.h>

namespace instagramtest {

using velmoratest::InstagramPeer;

// Records a signal of the client as QSignalSpy does, but receives it queued
// on the test's thread: the client emits on its worker.
class QueuedSpy : public QObject
{
public:
    QueuedSpy(insta_api::InstagramApi* api, void (insta_api::InstagramApi::*signal)())
    {
        connect(api, signal, this, [this] { m_calls.append(QVariantList()); }, Qt::QueuedConnection);
    }
    QueuedSpy(insta_api::InstagramApi* api, void (insta_api::InstagramApi::*signal)(QString))
    {
        connect(api, signal, this, [this](const QString& text) { m_calls.append(QVariantList{text}); },
                Qt::QueuedConnection);
    }
    bool isEmpty() const { return m_calls.isEmpty(); }
    int size() const { return m_calls.size(); }
    const QVariantList& at(int index) const { return m_calls.at(index); }

private:
    QList<QVariantList> m_calls;
};

// A loopback Instagram installed for one test, and files to post.
class InstagramTest : public ::testing::Test
{
protected:
    // Installed at construction, so clients that derived fixtures hold as
    // members already see the peer.
    InstagramTest()
        : started(peer.Start())
    {
        peer.Install();
    }

    void SetUp() override { ASSERT_TRUE(started); }

    QString WriteFile(const char* name, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(folder.File(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Bytes that are not text: every value, a few times over.
    static QByteArray Binary(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 37 + i / 256) & 0xff);
        return bytes;
    }

    // Waits (generously) for the spy's first emission.
    static bool Arrives(const QueuedSpy& spy)
    {
        return velmoratest::WaitUntil([&spy] { return !spy.isEmpty(); });
    }

    std::vector<InstagramPeer::Request> To(const char* apiPath) const
    {
        return peer.RequestsTo(InstagramPeer::Route(apiPath));
    }

    // The JSON inside a signed body; fails the test when the body is not signed.
    static QJsonObject SignedJson(const QByteArray& body)
    {
        const velmoratest::SignedForm form = velmoratest::ReadSignedForm(body);
        EXPECT_TRUE(form.valid) << body.constData();
        return QJsonDocument::fromJson(form.json).object();
    }

    InstagramPeer peer;
    const bool started;
    velmoratest::TempDir folder;
};

} // namespace instagramtest
