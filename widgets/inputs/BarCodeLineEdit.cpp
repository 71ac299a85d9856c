#include "widgets/inputs/BarCodeLineEdit.h"

#include "widgets/barcode/BarCodeScanner.h"

BarCodeLineEdit::BarCodeLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    AttachScanner();
}

BarCodeLineEdit::BarCodeLineEdit(const QString& contents, QWidget* parent)
    : QLineEdit(contents, parent)
{
    AttachScanner();
}

void BarCodeLineEdit::AttachScanner()
{
    m_scanner = new BarCodeScanner(this);
    m_scanner->SetWatchedObject(this);
    connect(m_scanner, &BarCodeScanner::BarCodeScanned, this, &BarCodeLineEdit::OnBarCodeScanned);
}

void BarCodeLineEdit::OnBarCodeScanned(const QString& barcode, bool /*gtinIsCorrect*/)
{
    // A wrong check digit is still what the reader saw: the operator judges.
    insert(barcode);
}
