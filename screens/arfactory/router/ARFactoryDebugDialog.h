#pragma once

#include <QDialog>

#include <memory>

class QPlainTextEdit;

namespace orbsession {
class Photo3DSessionHandler;
}

// Shows the AR data of a 3D View session for checking what the AR factory
// stored: dimensions, placement, scaling, mask use and boundary, and the
// auto-rotation. Read only; the dialog's own Close ends it.
class ARFactoryDebugDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ARFactoryDebugDialog(QWidget* parent = nullptr);

    void SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session);
    QString Text() const;

private:
    QPlainTextEdit* m_text;
};
