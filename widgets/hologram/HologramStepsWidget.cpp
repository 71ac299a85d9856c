/*
 * Builds a two-step header over a four-pixel progress bar and gives it a starting state. The
 * constructor creates the children first, because the styling and the step setup that follow use
 * the pointers set there. After construction the class changes nothing by itself: whoever takes
 * the children through the getters moves the steps and the bar.
 */
#include "widgets/hologram/HologramStepsWidget.h"

#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const char* const kContext = "HologramStepsWidget";
}

HologramStepsWidget::HologramStepsWidget(QWidget* parent)
    : QFrame(parent)
{
    BuildForm();
    ApplyProgressStyle();
    InitSteps();
}

void HologramStepsWidget::BuildForm()
{
    setObjectName(QStringLiteral("HologramStepsWidget"));
    setWindowTitle(QStringLiteral("HologramStepsWidget"));
    resize(108, 70);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(15);
    column->setContentsMargins(0, 0, 0, 0);
    auto* steps = new QHBoxLayout();
    steps->setSpacing(0);
    m_wgtStep1 = new ProcessStepWidget();
    m_wgtStep1->setObjectName(QStringLiteral("wgtStep1"));
    m_wgtStep2 = new ProcessStepWidget();
    m_wgtStep2->setObjectName(QStringLiteral("wgtStep2"));
    steps->addWidget(m_wgtStep1);
    steps->addWidget(m_wgtStep2);
    // The steps were created without a parent; adding their row to the layout installed on this
    // widget makes them its children, so they are deleted with it.
    column->addLayout(steps);
    m_progressLine = new QProgressBar(this);
    m_progressLine->setObjectName(QStringLiteral("progressLine"));
    m_progressLine->setMinimumHeight(4);
    m_progressLine->setMaximumHeight(4);
    // A starting fill only: with the default range of 0 to 100, 44 fills 44 percent until a screen
    // sets its own value.
    m_progressLine->setValue(44);
    m_progressLine->setTextVisible(false);
    column->addWidget(m_progressLine);
}

void HologramStepsWidget::ApplyProgressStyle()
{
    // Chunks 3 pixels wide with no margin touch each other, so the fill reads as one unbroken
    // line.
    AppendStyleSheet(m_progressLine, QStringLiteral("QProgressBar{border: none; background-color: #f1f2f2;}\n"
                                                    "QProgressBar::chunk{background-color: #000000; width: 3px; "
                                                    "margin: 0px;}\n"));
}

void HologramStepsWidget::InitSteps()
{
    m_wgtStep1->SetCaption(QCoreApplication::translate(kContext, "Step 1"));
    m_wgtStep1->SetNote(QCoreApplication::translate(kContext, "Prepare files"));
    m_wgtStep1->SetActiveIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_1.svg"));
    m_wgtStep1->SetActive(true);
    m_wgtStep2->SetCaption(QCoreApplication::translate(kContext, "Step 2"));
    m_wgtStep2->SetNote(QCoreApplication::translate(kContext, "Create hologram"));
    m_wgtStep2->SetActiveIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_2.svg"));
    m_wgtStep2->SetInactiveIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_2_gray.svg"));
    m_wgtStep2->SetActive(false);
}
