#pragma once

#include <QObject>
#include <QString>

// Posts a 3D View's video to the operator's Facebook account. This build
// has no Facebook client: ShareVideo starts no posting and says so, and no
// signal follows; the signals are the service's answers once it posts.
class FacebookService : public QObject
{
    Q_OBJECT
public:
    explicit FacebookService(QObject* parent = nullptr);

    // True when the posting started (a signal follows); false otherwise.
    bool ShareVideo(const QString& title, const QString& path);

signals:
    void SignalFinished(QString text);
    void SignalFailed(QString text);
    void SignalCanceled();
};
