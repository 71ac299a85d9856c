#pragma once

#include "GUI/ui/orderprinting/ChooseDeliveryTypeForm.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class MaterialiseInterface;
class QRadioButton;

// One shipment service of the cart as the dialog offers it.
struct DeliveryOption
{
    std::shared_ptr<QRadioButton> button;
    QString name;
    double price = 0.0;
    int days = 0;
};

// The second dialog of a print order: the cart's delivery types with their
// price and days in transit, the print price with the markup, the chosen
// delivery's price and the total. "Make Order" accepts; the caller then
// reads the choice and the prices. Made for one order attempt; GUI thread.
class VexaChooseDeliveryType : public QDialog
{
    Q_OBJECT
public:
    explicit VexaChooseDeliveryType(std::shared_ptr<MaterialiseInterface> facade);
    ~VexaChooseDeliveryType() override;

    // The markup in percent on the service's print price. False, without
    // showing the dialog, when nothing can be ordered (the reason is
    // reported); else true when the dialog ended with "Make Order".
    bool Run(double markupPercent);

    const DeliveryOption& GetSelectedOption() const { return m_selected; }
    double GetQuotedPrintPrice() const { return m_quotedPrice; }
    double GetMarkedUpPrintPrice() const { return m_markedUpPrice; }
    double GetDeliveryPlusQuotedPrice() const { return m_deliveryPlusQuoted; }
    double GetTotalPrice() const { return m_total; }
    const std::vector<DeliveryOption>& Options() const { return m_options; }
    const ChooseDeliveryTypeForm& Form() const { return m_ui; }

    // "$" and the amount in the general format with six significant digits.
    static QString AmountText(double amount);
    // The price with the markup, rounded to whole cents; never below 0.
    static double MarkedUp(double quoted, double markupPercent);

public slots:
    void OnClickDeliveryType();
    // Places the order with the chosen delivery type. Nothing connects it:
    // the cloud places the order once it is paid.
    void OnClickMakeOrder();

private:
    // False when nothing can be ordered.
    bool FillDeliveryTypes();
    void Select(const DeliveryOption& option);

    ChooseDeliveryTypeForm m_ui;
    std::shared_ptr<MaterialiseInterface> m_facade;
    std::vector<DeliveryOption> m_options;
    DeliveryOption m_selected;
    double m_quotedPrice = 0.0;
    double m_markedUpPrice = 0.0;
    double m_deliveryPlusQuoted = 0.0;
    double m_total = 0.0;
    double m_markup = 0.0;
};
