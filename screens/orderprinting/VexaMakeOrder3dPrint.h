#pragma once

#include "GUI/ui/orderprinting/MakeOrder3dPrintForm.h"

#include <QDialog>
#include <QString>

#include <memory>

class MaterialiseInterface;
class QComboBox;

// The first dialog of a print order: where the print goes and who pays. On
// "Next" it remembers the entries for the rest of the run, writes every
// field into the order's shipment and billing records, marking the first
// one the service would refuse, and creates the cart; it ends accepted once
// the service has handed out a cart ID. Made for one order attempt; GUI
// thread.
class VexaMakeOrder3dPrint : public QDialog
{
    Q_OBJECT
public:
    // The facade may be empty: "Next" then only remembers and rejects.
    explicit VexaMakeOrder3dPrint(std::shared_ptr<MaterialiseInterface> facade);
    ~VexaMakeOrder3dPrint() override;

    // Fills, shows and runs the form modally; true when it ended accepted.
    bool Run();
    // Not empty whenever Run answered true.
    QString GetCartId() const { return m_cartId; }

    const MakeOrder3dPrintForm& Form() const { return m_ui; }
    QString NormalStyle() const { return m_normalStyle; }
    QString ErrorStyle() const { return m_errorStyle; }

    static bool CountryHasStateCode(const QString& iso2);

public slots:
    void SetEnabledButtons(bool enabled);
    void OnClickMakeOrder();
    void OnClickCheckBilling();
    void OnClickLineEdit();
    void OnClickCountryShip();
    void OnClickCountryBilling();

private:
    void Init();
    void ApplySizes();
    void FillCountries();
    void FillFromRemembered();
    void FillFromProfile();
    void Remember();
    bool CheckShipment();
    bool CheckBilling();
    // Resets the input, then marks it and reports the message when the
    // setter refused the text.
    bool Check(QWidget* input, bool valid, const char* message);
    static void ApplyCountryRule(const QComboBox* country, QWidget* stateCode);

    MakeOrder3dPrintForm m_ui;
    std::shared_ptr<MaterialiseInterface> m_facade;
    QString m_normalStyle;
    QString m_errorStyle;
    QString m_cartId;
    bool m_errorMarks = false;
};
