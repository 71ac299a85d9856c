#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPushButton>
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The turntable chooser: its button records the turntable scan type and leads on. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaChooseTurntableMode : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaChooseTurntableMode(ModeDialogInfo listeners);
    ~VexaChooseTurntableMode() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // A copy of the chosen turntable scan type text.
    QString TurntableType() const { return m_turntableType; }
    void SetTurntableType(const QString& type) { m_turntableType = type; }

public slots:
    // The chooser's shortcut: acts only while its own mode is open and shown.
    void OnClickShortCut();

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    QString m_turntableType;
};
