#pragma once

#include "GUI/ui/choosers/ChooseScanModeForm.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QString>

class QToolButton;

// The scan chooser (view modes 24, 25 and 26): Head, Full Body or Object.
// A choice is stored and leads on to the next view mode, which for 25
// follows the chosen type; the fusion screen gets the type's name as its
// preset name.
class VexaChooseScanMode : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaChooseScanMode(ModeDialogInfo info);
    ~VexaChooseScanMode() override;

    QWidget* ViewWidget() override;
    // Shows the page and forgets the last choice.
    void Open(SharedTransmittedContainer data) override;
    // Hides the page; the next opening starts with every button offered.
    void Close() override;
    // A language change translates the texts again, whether or not the
    // screen is open (the hidden dialog still gets the event).
    void OnChangeEvent(QEvent* event) override;

    // 0 none, 1 head, 2 full body, 3 object.
    int ChosenScanType() const { return m_chosenScanType; }
    void SetChosenScanType(int type) { m_chosenScanType = type; }
    // "Head", "FullBody", "Object", or "Unknown" for any other type.
    QString ChosenScanTypeName() const;
    static QString ScanTypeName(int type);
    void SetButtonsVisible(bool head, bool fullBody, bool object);
    // The button of a type 1 to 3; null otherwise.
    QToolButton* ScanButton(int type) const;
    const ChooseScanModeForm& Form() const { return m_ui; }

public slots:
    void OnClickHead();
    void OnClickFullBody();
    void OnClickObject();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void Choose(int type);

    ChooseScanModeForm m_ui;
    int m_chosenScanType = 0;
};
