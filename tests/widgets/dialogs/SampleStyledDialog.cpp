#include "tests/widgets/dialogs/SampleStyledDialog.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

SampleStyledDialog::SampleStyledDialog()
    : IVexaDialogWidget(nullptr, DefaultDialogFlags)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("frMain"));
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 24, 24);
    title = new QLabel(QStringLiteral("Export settings"), panel);
    body = new QLabel(QStringLiteral("Texture size and detail of the exported mesh."), panel);
    slider = new QSlider(Qt::Horizontal, panel);
    slider->setRange(0, 100);
    slider->setValue(30);
    slider->setMinimumHeight(30);
    auto* buttons = new QHBoxLayout;
    cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    ok = new QPushButton(QStringLiteral("Export"), panel);
    for (QPushButton* button : {cancel, ok})
        button->setMinimumSize(110, 40);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addWidget(slider);
    layout->addLayout(buttons);

    SetPreferredSize(QSize(460, 240));
    SetContent(panel);
}

void SampleStyledDialog::ApplyStyle()
{
    ++applyStyleCalls;
    ApplyLightPanelStyle(panel);
    ApplyLargeFont(title);
    ApplyTextColor(body, QColor(72, 72, 72));
    ApplySliderStyle(slider);
    ApplyButtonStyle(cancel, ButtonStyleWhiteBordered);
    ApplyButtonStyle(ok, ButtonStyleBlack);
}
