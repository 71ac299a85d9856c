#include "widgets/arattributes/DimensionWidget.h"

#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"
#include "widgets/inputs/CheckedComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

double MetresPerUnit(int unit)
{
    switch (unit) {
    case DimensionUnitCm:
        return 0.01;
    case DimensionUnitMm:
        return 0.001;
    case DimensionUnitIn:
        return 0.0254;
    case DimensionUnitFt:
        return 0.3048;
    default:
        return 1.0;
    }
}

DimensionWidget::DimensionWidget(QWidget* parent)
    : QFrame(parent)
    , m_validator(0.0, 9999.99, 2)
{
    InitWidgetIconResources();
    BuildForm();
    FillUnits();
    connect(m_txtValue, &QLineEdit::textChanged, this, &DimensionWidget::SignalValueChanged);
    m_validator.setNotation(QDoubleValidator::StandardNotation);
    // "." in every locale, and no group separators: "1,5" is not 15.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    m_validator.setLocale(numbers);
    m_txtValue->setValidator(&m_validator);
    m_cmbUnit->show();
    m_lblUnit->hide();
}

void DimensionWidget::BuildForm()
{
    resize(242, 40);
    setWindowTitle(QStringLiteral("Frame"));
    m_outerLayout = new QHBoxLayout(this);
    m_outerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_outerLayout->setSpacing(16);
    m_outerLayout->setContentsMargins(16, 11, 11, 11);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setStyleSheet(QStringLiteral("QLabel{border: none;}"));
    m_outerLayout->addWidget(m_lblIcon);

    auto* inner = new QHBoxLayout();
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->setSpacing(0);
    m_txtValue = new QLineEdit(this);
    m_txtValue->setObjectName(QStringLiteral("txtValue"));
    m_txtValue->setStyleSheet(QStringLiteral("QLineEdit{border: none; background: transparent; padding: 0px;}"));
    m_txtValue->setText(QStringLiteral("20"));
    m_txtValue->setPlaceholderText(QStringLiteral("Height"));
    inner->addWidget(m_txtValue);
    m_cmbUnit = new CheckedComboBox(this);
    m_cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    m_cmbUnit->setStyleSheet(QStringLiteral("QComboBox{border: none; background: transparent; padding: 0px;}"));
    m_cmbUnit->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    inner->addWidget(m_cmbUnit);
    m_lblUnit = new QLabel(this);
    m_lblUnit->setObjectName(QStringLiteral("lblUnit"));
    m_lblUnit->setStyleSheet(QStringLiteral("QLabel{border: none;}"));
    inner->addWidget(m_lblUnit);
    m_outerLayout->addLayout(inner);
}

void DimensionWidget::FillUnits()
{
    m_cmbUnit->clear();
    const char* const names[] = {"cm", "m", "mm", "in", "ft"};
    for (int i = 0; i < 5; ++i)
        m_cmbUnit->insertItem(i, QString::fromLatin1(names[i]));
    // Connected after filling: construction announces no unit change.
    connect(m_cmbUnit, qOverload<int>(&QComboBox::currentIndexChanged), this, &DimensionWidget::OnUnitChanged);
}

void DimensionWidget::OnUnitChanged(int unit)
{
    emit SignalUnitChanged(unit);
}

double DimensionWidget::GetValue() const
{
    bool ok = false;
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = numbers.toDouble(m_txtValue->text(), &ok);
    return ok ? value : 0.0;
}

double DimensionWidget::GetValueInMeters() const
{
    return GetValue() * MetresPerUnit(GetUnit());
}

void DimensionWidget::SetValue(double value)
{
    m_txtValue->setText(QString::number(value, 'f', 2));
}

void DimensionWidget::SetValueInMeters(double metres)
{
    SetValue(ConvertFromMeters(metres));
}

double DimensionWidget::ConvertFromMeters(double metres) const
{
    return metres / MetresPerUnit(GetUnit());
}

DimensionUnit DimensionWidget::GetUnit() const
{
    const int index = m_cmbUnit->currentIndex();
    if (index >= DimensionUnitCm && index <= DimensionUnitFt)
        return static_cast<DimensionUnit>(index);
    return DimensionUnitNone;
}

void DimensionWidget::SetUnit(int unit)
{
    if (unit >= DimensionUnitCm && unit <= DimensionUnitFt)
        m_cmbUnit->setCurrentIndex(unit);
    m_lblUnit->setText(m_cmbUnit->currentText());
}

void DimensionWidget::SetUnitSelectable(bool selectable)
{
    m_cmbUnit->setVisible(selectable);
    m_lblUnit->setVisible(!selectable);
    m_unitSelectable = selectable;
}

void DimensionWidget::SetIcon(const QString& path)
{
    const QPixmap pixmap = LoadSvgPixmap(path, QSize());
    m_lblIcon->setPixmap(pixmap);
    m_iconSize = pixmap.isNull() ? QSize() : pixmap.size() / pixmap.devicePixelRatio();
    AlignContent();
}

void DimensionWidget::SetMargins(int left, int top, int right, int bottom)
{
    m_defaultMargins = QMargins(left, top, right, bottom);
    AlignContent();
}

void DimensionWidget::AlignContent()
{
    // Centres the content vertically against the icon; the odd pixel goes on top.
    const int h = contentsRect().height();
    const int c = qMax(childrenRect().height(), m_iconSize.height());
    if (m_iconSize.isValid() && c < h) {
        const QMargins current = m_outerLayout->contentsMargins();
        const int bottom = (h - c) / 2;
        m_outerLayout->setContentsMargins(current.left(), (h - c) - bottom, current.right(), bottom);
    } else {
        m_outerLayout->setContentsMargins(m_defaultMargins);
    }
}

void DimensionWidget::SetPlaceholderText(const QString& text)
{
    m_txtValue->setPlaceholderText(text);
}

QString DimensionWidget::GetPlaceholderText() const
{
    return m_txtValue->placeholderText();
}
