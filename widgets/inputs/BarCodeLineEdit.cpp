#include "widgets/inputs/BarCodeLineEdit.h"

#include "screens/batch/barcode/BarCodeScanner.h"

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
    connect(m_scanner, &BarCodeScanner::BarCodeScanned, this,
            [this](const QString& code, bool) { OnBarCodeScanned(code); });
}

void BarCodeLineEdit::OnBarCodeScanned(const QString& code)
{
    insert(code);
}
