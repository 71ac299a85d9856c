/*
 * Lays out the common frame of the step dialogs and turns both ways of closing into one call of
 * the closed handler. Subclasses or owners fill the body and the button row from top to bottom and
 * left to right, in call order.
 */
#include "screens/arfactory/views/ARFactoryStepDialog.h"

#include "screens/arfactory/ProcessStepWidget.h"
#include "widgets/hologram/HologramStepsWidget.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ARFactoryStepDialog::ARFactoryStepDialog(QWidget* parent)
    : IVexaDialogWidget(parent, Qt::Dialog)
{
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("wgtContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    m_body = new QVBoxLayout();
    m_body->setSpacing(10);
    column->addLayout(m_body);
    // Takes up spare height, keeping the body at the top and the buttons at the bottom.
    column->addStretch(1);
    m_buttons = new QHBoxLayout();
    m_buttons->addStretch(1);
    column->addLayout(m_buttons);
    SetContent(content);
}

HologramStepsWidget* ARFactoryStepDialog::AddStepsHeader(int activeStep)
{
    auto* header = new HologramStepsWidget();
    header->setObjectName(QStringLiteral("wgtSteps"));
    header->GetFirstStep()->SetActive(true);
    // The first step is marked in either case: 1 marks only it, 2 marks both.
    header->GetSecondStep()->SetActive(activeStep == 2);
    m_body->addWidget(header);
    return header;
}

QPushButton* ARFactoryStepDialog::AddButton(const char* objectName, const QString& text,
                                            std::function<void()> onClick)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    // onClick is called unchecked, so it must not be empty. With this as context, the connection
    // ends with the dialog.
    connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    m_buttons->addWidget(button);
    return button;
}

void ARFactoryStepDialog::reject()
{
    // The presenter ends the whole factory; the dialog goes with it.
    if (isEnabled())
        ReportClosed();
}

void ARFactoryStepDialog::closeEvent(QCloseEvent* event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Settled before the report, since the handler may take the dialog down.
    event->accept();
    ReportClosed();
}

void ARFactoryStepDialog::ReportClosed()
{
    if (m_closed)
        m_closed();
}
