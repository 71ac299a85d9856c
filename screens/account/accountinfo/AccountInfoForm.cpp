#include "screens/account/accountinfo/AccountInfoForm.h"

#include "widgets/calendar/VexaCalendarWidget.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/inputs/PhoneLineEdit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaEditAccountInfo", text);
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QFrame* MakePage(QWidget* parent, const char* name, QGridLayout*& grid)
{
    auto* page = new QFrame(parent);
    page->setObjectName(QLatin1String(name));
    grid = new QGridLayout(page);
    grid->setContentsMargins(30, 15, 30, 15);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);
    return page;
}

// A caption above its field in the page's grid.
void AddField(QGridLayout* grid, int row, int column, QLabel* label, QWidget* field)
{
    grid->addWidget(label, row * 2, column);
    grid->addWidget(field, row * 2 + 1, column);
}

} // namespace

void AccountInfoForm::Setup(QWidget* host)
{
    host->setObjectName(QStringLiteral("VexaEditAccountInfo"));
    host->resize(916, 1024);
    host->setFocusPolicy(Qt::NoFocus);
    host->setWindowTitle(Tr("Account"));
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    main = new QScrollArea(host);
    main->setObjectName(QStringLiteral("main"));
    main->setFrameShape(QFrame::NoFrame);
    main->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    main->setWidgetResizable(true);
    hostLayout->addWidget(main);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    frMain = new QFrame(content);
    frMain->setObjectName(QStringLiteral("frMain"));
    contentLayout->addWidget(frMain);
    auto* mainLayout = new QVBoxLayout(frMain);
    mainLayout->setContentsMargins(0, 20, 0, 0);
    mainLayout->setSpacing(10);

    auto* title = new QFrame(frMain);
    title->setObjectName(QStringLiteral("frTitle"));
    auto* titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(30, 0, 30, 0);
    lblTitle = AddLabel(title, "lblTitle", QStringLiteral("User Name"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(14);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblDescription = AddLabel(title, "lblDescription", QString());
    lblDescription->setOpenExternalLinks(true);
    titleLayout->addWidget(lblTitle);
    titleLayout->addWidget(lblDescription);
    mainLayout->addWidget(title);

    auto* pages = new QFrame(frMain);
    pages->setObjectName(QStringLiteral("frPageButtons"));
    auto* pagesLayout = new QHBoxLayout(pages);
    pagesLayout->setContentsMargins(30, 0, 30, 0);
    btnAccount = new QPushButton(Tr("Account"), pages);
    btnAccount->setObjectName(QStringLiteral("btnAccount"));
    btnPersonal = new QPushButton(Tr("Personal information"), pages);
    btnPersonal->setObjectName(QStringLiteral("btnPersonal"));
    btnCompany = new QPushButton(Tr("Company information"), pages);
    btnCompany->setObjectName(QStringLiteral("btnCompany"));
    for (QPushButton* button : {btnAccount, btnPersonal, btnCompany}) {
        button->setAutoDefault(false);
        pagesLayout->addWidget(button);
    }
    pagesLayout->addStretch(1);
    mainLayout->addWidget(pages);

    QGridLayout* grid = nullptr;
    frAccount = MakePage(frMain, "frAccount", grid);
    frAccount->setMinimumHeight(200);
    txtFullName = MakeEdit(frAccount, "txtFullName", 150);
    txtWebSite = MakeEdit(frAccount, "txtWebSite", 350);
    txtUserName = MakeEdit(frAccount, "txtUserName", 150);
    txtUserName->setEnabled(false);
    txtEmail = MakeEdit(frAccount, "txtEmail", 50);
    txtEmail->setEnabled(false);
    txtBio = MakeEdit(frAccount, "txtBio", 155);
    lblUserName = AddLabel(frAccount, "lblUserName", Tr("Username"));
    lblEmail = AddLabel(frAccount, "lblEmail", Tr("E-mail address"));
    lblBio = AddLabel(frAccount, "lblBio", Tr("Bio"));
    lblHintBio = AddLabel(frAccount, "lblHintBio", QStringLiteral("0/155"));
    lblHintBio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddField(grid, 0, 0, AddLabel(frAccount, "lblFullName", Tr("Name")), txtFullName);
    AddField(grid, 0, 1, AddLabel(frAccount, "lblWebSite", Tr("Website URL")), txtWebSite);
    AddField(grid, 1, 0, lblUserName, txtUserName);
    AddField(grid, 1, 1, lblEmail, txtEmail);
    grid->addWidget(lblBio, 4, 0);
    grid->addWidget(txtBio, 5, 0, 1, 2);
    grid->addWidget(lblHintBio, 6, 1);
    mainLayout->addWidget(frAccount);

    frPersonal = MakePage(frMain, "frPersonal", grid);
    frPersonal->setMinimumHeight(150);
    txtFirstName = MakeEdit(frPersonal, "txtFirstName", 50);
    txtLastName = MakeEdit(frPersonal, "txtLastName", 50);
    calendar = new VexaCalendarWidget(frPersonal);
    calendar->setObjectName(QStringLiteral("calendar"));
    lblBirthDayNote = AddLabel(frPersonal, "lblBirthDayNote", Tr("#BirthdayNote"));
    lblBirthDayNote->setWordWrap(true);
    lblPeronalInfoNote = AddLabel(frPersonal, "lblPeronalInfoNote", Tr("#PersonalInfoNote"));
    lblPeronalInfoNote->setWordWrap(true);
    AddField(grid, 0, 0, AddLabel(frPersonal, "lblFirstName", Tr("First name")), txtFirstName);
    AddField(grid, 0, 1, AddLabel(frPersonal, "lblLastName", Tr("Last name")), txtLastName);
    AddField(grid, 1, 0, AddLabel(frPersonal, "lblBirthday", Tr("Birthday")), calendar);
    grid->addWidget(lblBirthDayNote, 3, 1);
    grid->addWidget(lblPeronalInfoNote, 4, 0, 1, 2);
    mainLayout->addWidget(frPersonal);

    frCompany = MakePage(frMain, "frCompany", grid);
    txtCompanyName = MakeEdit(frCompany, "txtCompanyName", 150);
    txtCompanyEmail = MakeEdit(frCompany, "txtCompanyEmail", 50);
    txtPhone = new PhoneLineEdit(frCompany);
    txtPhone->setObjectName(QStringLiteral("txtPhone"));
    txtPhone->setPlaceholderText(QStringLiteral("+"));
    txtLongDescr = new QPlainTextEdit(frCompany);
    txtLongDescr->setObjectName(QStringLiteral("txtLongDescr"));
    txtLongDescr->document()->setMaximumBlockCount(250);
    lblLongDescr = AddLabel(frCompany, "lblLongDescr", Tr("Long description"));
    lblHintLongDescr = AddLabel(frCompany, "lblHintLongDescr", Tr("2000 characters remaining"));
    lblHintLongDescr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbCountry = new vexawidgets::ComboBox(frCompany);
    cmbCountry->setObjectName(QStringLiteral("cmbCountry"));
    cmbCountry->setEditable(false);
    cmbCountry->setMaxCount(INT_MAX);
    cmbCountry->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtState = MakeEdit(frCompany, "txtState", 2);
    txtZipCode = MakeEdit(frCompany, "txtZipCode", 15);
    txtCity = MakeEdit(frCompany, "txtCity", 150);
    txtAddressLine1 = MakeEdit(frCompany, "txtAddressLine1", 50);
    txtAddressLine2 = MakeEdit(frCompany, "txtAddressLine2", 50);
    AddField(grid, 0, 0, AddLabel(frCompany, "lblCompanyName", Tr("Company name")), txtCompanyName);
    AddField(grid, 0, 1, AddLabel(frCompany, "lblCompanyEmail", Tr("Company e-mail")), txtCompanyEmail);
    AddField(grid, 1, 0, AddLabel(frCompany, "lblPhone", Tr("Phone")), txtPhone);
    AddField(grid, 1, 1, AddLabel(frCompany, "lblCountry", Tr("Country")), cmbCountry);
    AddField(grid, 2, 0, AddLabel(frCompany, "lblState", Tr("State")), txtState);
    AddField(grid, 2, 1, AddLabel(frCompany, "lblZipCode", Tr("ZIP code")), txtZipCode);
    AddField(grid, 3, 0, AddLabel(frCompany, "lblCity", Tr("City")), txtCity);
    AddField(grid, 4, 0, AddLabel(frCompany, "lblAddressLine1", Tr("Address line 1")), txtAddressLine1);
    AddField(grid, 4, 1, AddLabel(frCompany, "lblAddressLine2", Tr("Address line 2")), txtAddressLine2);
    grid->addWidget(lblLongDescr, 10, 0);
    grid->addWidget(txtLongDescr, 11, 0, 1, 2);
    grid->addWidget(lblHintLongDescr, 12, 1);
    mainLayout->addWidget(frCompany);
    mainLayout->addStretch(1);

    frBtns = new QFrame(frMain);
    frBtns->setObjectName(QStringLiteral("frBtns"));
    auto* buttonsLayout = new QHBoxLayout(frBtns);
    buttonsLayout->setContentsMargins(30, 20, 30, 20);
    buttonsLayout->addStretch(1);
    btnSave = new QPushButton(Tr("Save"), frBtns);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(Tr("Cancel"), frBtns);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttonsLayout->addWidget(btnSave);
    buttonsLayout->addWidget(btnCancel);
    mainLayout->addWidget(frBtns);

    main->setWidget(content);
}
