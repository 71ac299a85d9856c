/*
 * Builds one row of the preset list and lets its owner line the rows up in columns. The owner
 * reads the natural label widths of the rows, then hands a common width back through the setters.
 * Ticking the box recolours the row and then emits StateChanged. The preset's name and group flags
 * are fixed at construction; the separator is a widget of its own, driven through this row.
 */
#include "Module/Filtering/Profiles/Widgets/ProfileManagerItem.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfileManagementSpacer.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaProfilesManagement";

QString StateWord(bool present)
{
    return QCoreApplication::translate(kContext, present ? "active" : "disabled");
}

// Measures the label by really resizing it, so the const width getters do change the label on
// screen. After measuring, the label is no longer fixed until a width setter is called again.
int NaturalWidth(QLabel* label)
{
    // A width fixed by an earlier alignment would otherwise hold, and the
    // columns could never narrow after the widest row was deleted.
    label->setMinimumWidth(0);
    // setFixedWidth sets both the minimum and the maximum, so both have to be released.
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    label->adjustSize();
    return label->width();
}

} // namespace

ProfileManagerItem::ProfileManagerItem(bool crop, bool color, bool paintbrush, const QString& name,
                                       QWidget* parent)
    : QFrame(parent)
    , m_titleLabel(new QLabel(this))
    , m_cropLabel(new QLabel(this))
    , m_colorLabel(new QLabel(this))
    , m_paintbrushLabel(new QLabel(this))
    , m_checkBox(new QCheckBox(this))
    // Without a parent: it is laid out beside the row, yet deleted with it.
    , m_spacer(new VexaProfileManagementSpacer(nullptr))
    , m_rowLayout(new QHBoxLayout)
    , m_textColumn(new QVBoxLayout)
    , m_titleLine(new QHBoxLayout)
    , m_paramsLine(new QHBoxLayout)
    , m_name(name)
    , m_crop(crop)
    , m_color(color)
    , m_paintbrush(paintbrush)
{
    m_rowLayout->setContentsMargins(0, 15, 0, 15);
    m_titleLabel->setText(name);
    QFont font = m_titleLabel->font();
    font.setWeight(75);
    m_titleLabel->setFont(font);
    m_paintbrushLabel->setText(QCoreApplication::translate(kContext, "Paintbrush: "));
    m_cropLabel->setText(QCoreApplication::translate(kContext, "Crop and rotation: "));
    m_colorLabel->setText(QCoreApplication::translate(kContext, "Color filters: "));
    for (QLabel* label : {m_paintbrushLabel, m_cropLabel, m_colorLabel}) {
        label->setScaledContents(true);
        ApplyGreyTextColor(label);
    }

    m_paramsLine->setSpacing(20);
    m_paramsLine->addWidget(m_cropLabel);
    m_paramsLine->addWidget(m_colorLabel);
    m_paramsLine->addWidget(m_paintbrushLabel);
    // The stretch takes the spare width, which keeps the labels packed to the left. With equal
    // crop and colour widths in each row, the colour and paintbrush labels start at the same
    // place; the last label needs no common width.
    m_paramsLine->addStretch(1);
    m_titleLine->addWidget(m_titleLabel);
    m_textColumn->addLayout(m_titleLine);
    m_textColumn->addLayout(m_paramsLine);
    m_rowLayout->addWidget(m_checkBox);
    m_rowLayout->addSpacing(5);
    m_rowLayout->addLayout(m_textColumn);
    setLayout(m_rowLayout);
    setContentsMargins(30, 0, 30, 0);

    connect(m_checkBox, &QCheckBox::stateChanged, this, &ProfileManagerItem::OnCheckStateChanged);

    const QString gap = QStringLiteral("  ");
    // The state word is appended to the caption set above, giving for example "Crop and rotation:
    // active". It is translated once, here.
    m_cropLabel->setText(m_cropLabel->text() + gap + StateWord(crop));
    m_colorLabel->setText(m_colorLabel->text() + gap + StateWord(color));
    m_paintbrushLabel->setText(m_paintbrushLabel->text() + gap + StateWord(paintbrush));
}

ProfileManagerItem::~ProfileManagerItem()
{
    // The QPointer is null if the separator was already deleted with its parent, and deleting null
    // does nothing. If it is still alive, its own destructor takes it out of its parent.
    delete m_spacer;
}

bool ProfileManagerItem::IsChecked() const
{
    return m_checkBox->isChecked();
}

int ProfileManagerItem::CropLabelWidth() const
{
    return NaturalWidth(m_cropLabel);
}

int ProfileManagerItem::ColorLabelWidth() const
{
    return NaturalWidth(m_colorLabel);
}

void ProfileManagerItem::SetCropLabelWidth(int width)
{
    m_cropLabel->setFixedWidth(width);
}

void ProfileManagerItem::SetColorLabelWidth(int width)
{
    m_colorLabel->setFixedWidth(width);
}

// The state goes to the separator unchanged, so it must be 0, 1 or 2; SetState throws
// std::logic_error for other values. The separator must still exist.
void ProfileManagerItem::SetSpacerState(int state)
{
    m_spacer->SetState(state);
}

void ProfileManagerItem::SetSpacerVisible(bool visible)
{
    m_spacer->setVisible(visible);
}

void ProfileManagerItem::OnCheckStateChanged(int state)
{
    if (state == Qt::Unchecked) {
        // The QFrame selector also matches the labels, since QLabel derives from QFrame, so they
        // take the row's background too.
        setStyleSheet(QStringLiteral("QFrame {background-color: rgb(255, 255, 255);}"));
        // The box already has this state when the signal arrives, so the call changes nothing and
        // does not re-enter this slot.
        m_checkBox->setChecked(false);
    } else if (state == Qt::Checked) {
        setStyleSheet(QStringLiteral("QFrame {background-color: rgb(248, 248, 248);}"));
        m_checkBox->setChecked(true);
    } else {
        return;
    }
    // The signal carries no value; a receiver asks IsChecked, which already gives the new state. A
    // partially checked box returns above without emitting.
    emit StateChanged();
}
