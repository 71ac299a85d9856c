#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractButton;

// Starts a station's multi-device role by itself. General "MultiCameraMode"
// with "Server" or "Client" decides: the main window's variant clicks the
// server (else the client) button 3000 ms after it is made, unless that
// button is already on; the sign-in variant clicks "work offline" 10 ms
// after the first sign-in screen of a run appears on a client station. The
// clicks go through the buttons' ordinary handling.
class AutoStartNetwork : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 10;
    static constexpr int kNetworkDelayMs = 3000;

    // The sign-in variant, given the screen's "work offline" button.
    explicit AutoStartNetwork(QAbstractButton* startButton);
    // The main window's variant.
    AutoStartNetwork(QAbstractButton* clientButton, QAbstractButton* serverButton);
    ~AutoStartNetwork() override;

    // A click has been scheduled (whether or not it will find its button
    // still off).
    bool IsStarted() const { return m_started; }
    bool IsServerMode() const { return m_serverMode; }
    // The delay of the click still to come (ms, as the timer runs it); -1
    // when none is.
    int PendingDelayMs() const;

    // Makes the next sign-in variant behave as the first of the run again;
    // only tests call it.
    static void ResetFirstStartForTests();

private slots:
    void OnStartApplication();
    void OnStartNetwork();

private:
    void ConnectTimers();

    QTimer m_startTimer;
    QTimer m_networkTimer;
    QPointer<QAbstractButton> m_startButton;
    QPointer<QAbstractButton> m_clientButton;
    QPointer<QAbstractButton> m_serverButton;
    bool m_serverMode = true;
    bool m_started = false;
};
