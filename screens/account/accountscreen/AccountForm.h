#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QHBoxLayout;
class QWidget;

// The widgets of the account screen's form, laid out on the widget handed
// to Setup: a scroll area whose widget stacks the title, the profile link,
// the next-payment row, the plan comparison, the price switch, the terms and
// the button row. Texts in the translation context "VexaAccount".
struct AccountForm
{
    void Setup(QWidget* host);

    QScrollArea* scrollArea = nullptr;
    QWidget* mainScrollWidget = nullptr;
    QFrame* frMain = nullptr;
    QFrame* frTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton* btnEditAccount = nullptr;
    QFrame* frDescription = nullptr;
    QLabel* lblDescription = nullptr;
    QFrame* frNextPayment = nullptr;
    QLabel* lblNextPayment = nullptr;
    QLabel* lblNextPaymentDate = nullptr;
    QFrame* frPlans = nullptr;
    QLabel* lblFrPlansCaption = nullptr;
    QLabel* lblPlanDescription = nullptr;
    QFrame* frPlanItems = nullptr;
    QHBoxLayout* planItemsLayout = nullptr;
    QFrame* frPeriod = nullptr;
    QLabel* lblMonthly = nullptr;
    QFrame* frToggleBtn = nullptr;
    QLabel* lblAnnual = nullptr;
    QFrame* frTerms = nullptr;
    QLabel* txtTerms = nullptr;
    QLabel* txtTermsNote = nullptr;
    QFrame* frButtons = nullptr;
    QPushButton* btnHistory = nullptr;
    QLabel* lblModelCount = nullptr;
    QPushButton* btnBuyExtra = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnLogout = nullptr;
};
