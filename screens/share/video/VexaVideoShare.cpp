#include "screens/share/video/VexaVideoShare.h"

#include "screens/share/video/VideoShareStyle.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/WidgetSizing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaVideoShare";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QFrame* Row(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

QLabel* FieldLabel(const char* name, const QString& text, QFrame* row)
{
    auto* label = new QLabel(text, row);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(videosharestyle::OutsetLabelStyle());
    row->layout()->addWidget(label);
    return label;
}

} // namespace

VexaVideoShare::VexaVideoShare(const QString& title, const QString& description, int duration, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QLatin1String(kContext));
    resize(643, 236);
    SetContent(BuildForm());
    setWindowTitle(Tr("Video description"));
    connect(m_btnOk, &QPushButton::clicked, this, &VexaVideoShare::OnOkClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_txtTitle->setText(title);
    m_txtDescription->setText(description);
    if (duration > 0)
        m_spinDuration->setValue(duration);
}

QFrame* VexaVideoShare::BuildForm()
{
    auto* main = new QFrame(this);
    main->setObjectName(QStringLiteral("frMain"));
    main->setStyleSheet(videosharestyle::FormStyle(main->objectName()));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);

    QFrame* titleRow = Row("frTitle", main);
    m_lblTitle = FieldLabel("lblTitle", Tr("Title"), titleRow);
    m_txtTitle = new QLineEdit(titleRow);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_txtTitle->setMaxLength(titleMaxLength);
    titleRow->layout()->addWidget(m_txtTitle);
    layout->addWidget(titleRow);

    QFrame* descriptionRow = Row("frDescription", main);
    m_lblDescription = FieldLabel("lblDescription", Tr("Description"), descriptionRow);
    m_txtDescription = new QLineEdit(descriptionRow);
    m_txtDescription->setObjectName(QStringLiteral("txtDescription"));
    m_txtDescription->setMaxLength(descriptionMaxLength);
    descriptionRow->layout()->addWidget(m_txtDescription);
    layout->addWidget(descriptionRow);

    QFrame* durationRow = Row("frDuration", main);
    m_lblDuration = FieldLabel("lblDuration", Tr("Playback duration (sec)"), durationRow);
    m_spinDuration = new QSpinBox(durationRow);
    m_spinDuration->setObjectName(QStringLiteral("spinDuration"));
    m_spinDuration->setRange(3, 60);
    m_spinDuration->setValue(12);
    durationRow->layout()->addWidget(m_spinDuration);
    static_cast<QHBoxLayout*>(durationRow->layout())->addStretch(1);
    layout->addWidget(durationRow);

    m_chbAddLogo = new QCheckBox(Tr("Add Logo"), main);
    m_chbAddLogo->setObjectName(QStringLiteral("chbAddLogo"));
    layout->addWidget(m_chbAddLogo);

    QFrame* buttons = Row("frBtns", main);
    auto* buttonLayout = static_cast<QHBoxLayout*>(buttons->layout());
    buttonLayout->addStretch(1);
    m_btnOk = new QPushButton(Tr("Ok"), buttons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(Tr("Cancel"), buttons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_btnOk);
    buttonLayout->addWidget(m_btnCancel);
    layout->addWidget(buttons);
    return main;
}

void VexaVideoShare::ApplyStyle()
{
    m_chbAddLogo->setChecked(true);
    videosharestyle::EqualizeNaturalWidths({m_lblTitle, m_lblDescription, m_lblDuration}, 10);
    videosharestyle::EqualizeNaturalWidths({m_txtTitle, m_txtDescription, m_spinDuration}, 10);
}

void VexaVideoShare::OnOkClicked()
{
    accept();
}

QString VexaVideoShare::GetTitle() const
{
    return m_txtTitle->text();
}

QString VexaVideoShare::GetDescription() const
{
    return m_txtDescription->text();
}

int VexaVideoShare::GetDuration() const
{
    return m_spinDuration->value();
}

bool VexaVideoShare::IsLogoChecked() const
{
    return m_chbAddLogo->isChecked();
}
