#pragma once

#include "GUI/ui/choosers/ChooseTurntableModeForm.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>
#include <QShortcut>
#include <QString>

class QToolButton;

// The turntable chooser (view mode 27): General, Shoe, Highres or Toy. A
// choice is stored as the turntable scan's preset name and leads on to the
// turntable scan; Enter or Return choose General while the chooser is the
// screen shown.
class VexaChooseTurntableMode : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaChooseTurntableMode(ModeDialogInfo info);
    ~VexaChooseTurntableMode() override;

    QWidget* ViewWidget() override;
    // Forgets the last choice and shows the page.
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    // A language change translates the texts again, whether or not the
    // screen is open (the hidden dialog still gets the event).
    void OnChangeEvent(QEvent* event) override;

    // "Unknown" until a choice, else "Shoes", "Highres", "Toy" or "Other".
    QString TurntableType() const { return m_turntableType; }
    void SetTurntableType(const QString& type) { m_turntableType = type; }
    const ChooseTurntableModeForm& Form() const { return m_ui; }
    QShortcut* EnterShortcut() const { return m_enter; }
    QShortcut* ReturnShortcut() const { return m_return; }

public slots:
    void OnClickShoes();
    void OnClickHighres();
    void OnClickToy();
    void OnClickOther();
    // Acts only while the chooser's mode is open and not hidden: the
    // shortcuts live in the main window, where other screens take keys too.
    void OnClickShortCut();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void Choose(const QString& type);

    ChooseTurntableModeForm m_ui;
    QString m_turntableType = QStringLiteral("Unknown");
    // In the page's window, so that they fire where the page is shown.
    QPointer<QShortcut> m_enter;
    QPointer<QShortcut> m_return;
};
