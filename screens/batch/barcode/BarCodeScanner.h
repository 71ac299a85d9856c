#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QKeyEvent;

// Reads a keyboard-wedge bar-code scanner through the key events of one
// watched widget. Every key press and release of the widget is held back
// for a moment: keys that follow each other within the burst gap are a
// scan, anything slower is typing. A scan of at least kMinCodeLength
// characters is reported as one code and its keys are dropped, except a
// closing Escape, Tab, Return or Enter, which reaches the widget after the
// code. Once a scan has reached that length it ends only after two gaps
// without a key. Shorter bursts and typing reach the widget unchanged and in order,
// one burst gap late. GUI thread only.
class BarCodeScanner : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBurstGapMs = 25;
    static constexpr int kMinCodeLength = 8;

    explicit BarCodeScanner(QObject* parent);
    ~BarCodeScanner() override;

    // Moves the filter from the previously watched object to this one (to
    // none when null).
    void SetWatchedObject(QObject* watched);

    // The code carried by a scanned text: the trimmed text.
    static QString DecodeCode(const QString& scannedText);
    // The GS1 modulo-10 check of the code's last digit; false for codes
    // that are not all digits or shorter than two.
    static bool CheckDigitValid(const QString& code);

signals:
    // The scan has reached kMinCodeLength characters.
    void BarCodeInputBegin();
    void BarCodeScanned(const QString& code, bool checkDigitValid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnBurstEnded();
    void Resend(const QKeyEvent& event);
    void Reset();

    QObject* m_watched = nullptr;
    QTimer m_timer;
    QElapsedTimer m_sinceLastKey;
    bool m_scanning = false;
    bool m_beginSent = false;
    bool m_graceUsed = false;
    bool m_resending = false;
    QString m_collected;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
};
