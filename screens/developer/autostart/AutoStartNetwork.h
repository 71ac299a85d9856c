#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QAbstractButton>

// Starts the multi-device network by itself: with General "MultiCameraMode"
// on and "Server" (or else "Client") set, an auto-start is pending and, once
// the network timer fires, the server (or client) button is clicked unless
// it is already checked. Otherwise nothing is pending and nothing happens.
class AutoStartNetwork : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNetworkDelayMs = 3000;

    static constexpr int kSignInDelayMs = 10;

    AutoStartNetwork(QAbstractButton* clientButton, QAbstractButton* serverButton, QObject* parent = nullptr);
    // The sign-in dialog's form: on a multi-device client, only for the first
    // such object of the run, the button is clicked shortly after (a client
    // station goes on offline by itself at start-up).
    explicit AutoStartNetwork(QAbstractButton* clientButton, QObject* parent = nullptr);

    bool IsPending() const { return m_pending; }
    // The button the timer will click; null when nothing is pending.
    QAbstractButton* Target() const { return m_target; }

private slots:
    void OnNetworkTimer();

private:
    QTimer m_networkTimer;
    QTimer m_retryTimer;
    QPointer<QAbstractButton> m_target;
    bool m_pending = false;
};
