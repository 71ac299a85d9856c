#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

namespace mode3dmodel {

// The 3D Model screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class Vexa3DModelDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit Vexa3DModelDialog(ModeDialogInfo listeners);
    ~Vexa3DModelDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
};

} // namespace mode3dmodel
