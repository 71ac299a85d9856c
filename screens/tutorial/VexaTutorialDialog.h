#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The tutorial screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaTutorialDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaTutorialDialog(ModeDialogInfo listeners);
    ~VexaTutorialDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // Opens tutorial n (0 the general one, 1 to 5 the numbered ones).
    void OpenTutorial(int tutorial, SharedTransmittedContainer data);
    int GetTutorial() const { return m_tutorial; }

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    int m_tutorial = 0;
};
