#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

namespace mode3dlook {

// The 3Z Orov screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class Vexa3DLookDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit Vexa3DLookDialog(ModeDialogInfo listeners);
    ~Vexa3DLookDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
};

} // namespace mode3dlook
