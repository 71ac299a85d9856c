#include "widgets/progress/WProgressDialog.h"

#include "Sources/Utils/GuiLog/LogManager.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

const char* const kContext = "progressbar";

} // namespace

WProgressDialog::WProgressDialog()
    : QDialog(nullptr)
{
    SetupForm();
}

WProgressDialog::~WProgressDialog()
{
    SlotCloseDialog();
}

void WProgressDialog::SetupForm()
{
    setObjectName(QStringLiteral("progressbar"));
    resize(552, 100);
    // The program's own window icon.
    InitWidgetIconResources();
    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
    setStyleSheet(QStringLiteral("QWidget#progressbar {\n\tbackground-color: white;\n}\n\n"
                                 "QFrame#frame {\n\tborder-color: rgb(22, 113, 184);\n\tborder-style: solid;\n"
                                 "\tborder-width: 3px;\n}\n"));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(frame);

    auto* verticalLayout_2 = new QVBoxLayout(frame);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(20);
    verticalLayout_2->setContentsMargins(20, 20, 20, 20);
    m_label = new QLabel(frame);
    m_label->setObjectName(QStringLiteral("label"));
    m_bar = new QProgressBar(frame);
    m_bar->setObjectName(QStringLiteral("progbar"));
    m_bar->setValue(0);
    verticalLayout_2->addWidget(m_label);
    verticalLayout_2->addWidget(m_bar);

    setWindowTitle(QCoreApplication::translate(kContext, "Dialog"));
    m_label->setText(QCoreApplication::translate(kContext, "TextLabel"));
}

void WProgressDialog::SlotShowDialog(QString title, QString label)
{
    setWindowTitle(title);
    m_label->setText(label);
    if (m_shown)
        return;
    m_shown = true;
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    LogManager::Instance()->AddProgressWidgets(m_bar, m_label);
    setModal(true);
    show();
}

void WProgressDialog::SlotCloseDialog()
{
    if (!m_shown)
        return;
    LogManager::Instance()->RemoveProgressWidgets(m_bar, m_label);
    // Hidden rather than closed: a close request is refused while the
    // progress plate is up, and this is the program ending its own dialog.
    hide();
    m_shown = false;
}

void WProgressDialog::SlotSetLabel(QString label)
{
    m_label->setText(label);
    m_label->repaint();
}

void WProgressDialog::SlotSetRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
    m_bar->repaint();
}

void WProgressDialog::SlotSetValue(int value)
{
    m_bar->setValue(value);
    m_bar->repaint();
}
