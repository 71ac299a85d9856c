#include "widgets/inputs/CheckedComboBox.h"

#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace {
const char* const kCheckIcon = ":/Revidovuz/icons/grey/arfactory/combobox/selected_item_check.svg";
const char* const kArrowIcon = ":/Revidovuz/icons/grey/arrows/arrow_down_bold.svg";
} // namespace

CheckedItemDelegate::CheckedItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    InitWidgetIconResources();
    m_check = LoadSvgPixmap(QString::fromLatin1(kCheckIcon), QSize());
}

void CheckedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    if (index.row() != m_checkedRow) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem marked(option);
    marked.palette.setBrush(QPalette::Active, QPalette::Text, QBrush(QColor(0, 0, 0)));
    QStyledItemDelegate::paint(painter, marked, index);

    const QRect row = option.rect;
    const int x = row.left() + row.width() - m_rightMargin - m_check.width();
    const int y = row.top() + (row.height() - m_check.height()) / 2;
    painter->drawPixmap(x, y, m_check);
}

CheckedComboBox::CheckedComboBox(QWidget* parent)
    : vexawidgets::ComboBox(parent)
{
    clear();
    InstallDelegate();
    setCurrentIndex(0);
    m_delegate->SetCheckedRow(currentIndex());
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &CheckedComboBox::OnCurrentIndexChanged);
    connect(this, &CheckedComboBox::OnComboBoxShown, this, &CheckedComboBox::FitItemsToBox, Qt::QueuedConnection);
}

CheckedComboBox::~CheckedComboBox() = default;

void CheckedComboBox::InstallDelegate()
{
    auto* fresh = new CheckedItemDelegate(this);
    fresh->SetRightMargin(m_leftPadding);
    if (view())
        view()->setItemDelegate(fresh);
    delete m_delegate;
    m_delegate = fresh;
}

int CheckedComboBox::Reset()
{
    clear();
    InstallDelegate();
    setCurrentIndex(0);
    m_delegate->SetCheckedRow(currentIndex());
    return currentIndex();
}

void CheckedComboBox::OnCurrentIndexChanged()
{
    if (m_delegate)
        m_delegate->SetCheckedRow(currentIndex());
}

void CheckedComboBox::showEvent(QShowEvent*)
{
    ApplyStyle();
    emit OnComboBoxShown();
}

void CheckedComboBox::ApplyStyle()
{
    const QString box = QStringLiteral(
                            "QComboBox{color: %1; background: white; border: none; padding-left: %2px;}\n"
                            "QComboBox::drop-down{border: none;}\n"
                            "QComboBox::down-arrow{image: url(%3); width: 10px; height: 10px;}\n")
                            .arg(m_textColour)
                            .arg(m_leftPadding)
                            .arg(QString::fromLatin1(kArrowIcon));
    const QString list = QStringLiteral(
                             "QComboBox QAbstractItemView{color: %1; selection-color: %1; background: white; "
                             "border: none; outline: 0;}\n"
                             "QComboBox QAbstractItemView::item{border: none; padding-left: %2px;}\n"
                             "QComboBox QAbstractItemView::item:selected{border: none; padding-left: %2px; "
                             "background: %3;}\n")
                             .arg(m_textColour)
                             .arg(m_leftPadding)
                             .arg(m_selectionColour);
    setStyleSheet(box + list);
}

void CheckedComboBox::FitItemsToBox()
{
    for (int i = 0; i < count(); ++i)
        setItemData(i, size(), Qt::SizeHintRole);
}

void CheckedComboBox::showPopup()
{
    vexawidgets::ComboBox::showPopup();

    QWidget* container = view() ? view()->parentWidget() : nullptr;
    if (!container)
        return;
    if (m_delegate)
        container->setMinimumWidth(m_delegate->GetCheckSize().width() + width() + m_popupExtraWidth);

    QWidget* reference = parentWidget() ? parentWidget() : this;
    const QPoint topLeft = reference->mapToGlobal(QPoint(0, 0));
    const int x = topLeft.x() + reference->width() - container->width();
    int y = topLeft.y() + reference->height();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && y + container->height() > screen->availableGeometry().height())
        y = topLeft.y() - container->height();
    container->move(x, y);
}
