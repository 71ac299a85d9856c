#pragma once

#include <QLineEdit>

class BarCodeScanner;

// A line edit a keyboard-wedge bar-code scanner can type into: a scanned
// code arrives as one insertion (replacing a selection), typing arrives key
// by key, slightly delayed by the scanner's burst detection.
class BarCodeLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit BarCodeLineEdit(QWidget* parent = nullptr);
    BarCodeLineEdit(const QString& contents, QWidget* parent = nullptr);

    BarCodeScanner* Scanner() const { return m_scanner; }

private slots:
    void OnBarCodeScanned(const QString& barcode, bool gtinIsCorrect);

private:
    void AttachScanner();

    BarCodeScanner* m_scanner = nullptr;
};
