/*
 * Fills a combo box with three access levels and keeps its look in step with each show. Every show
 * styles the box, lets pending events run and then emits OnComboBoxShown, whose queued slot gives
 * the rows the box's size. CurrentAccess reads the level from the selected row's data, not from
 * its text or position.
 */
#include "widgets/choosers/ComboBoxAccess.h"

#include "widgets/icons/WidgetIconResources.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPalette>

namespace {

// Translations are looked up by this context together with the English text; changing either one
// loses the match.
const char* const kContext = "VexaUploadDlg";
const char* const kPublicIcon = ":/Revidovuz/icons/grey/browser/public.svg";
const char* const kUnlistedIcon = ":/Revidovuz/icons/grey/browser/unlisted.svg";
const char* const kPrivateIcon = ":/Revidovuz/icons/grey/browser/private.svg";

} // namespace

void RegisterAccessType()
{
    static const int id = qRegisterMetaType<AccessType>("AccessType");
    (void)id;
}

ComboBoxAccess::ComboBoxAccess(QWidget* parent)
    : vexawidgets::ComboBox(parent)
{
    RegisterAccessType();
    InitWidgetIconResources();
    FillItems();
    ConnectSignals();
}

void ComboBoxAccess::FillItems()
{
    clear();
    addItem(QIcon(), QCoreApplication::translate(kContext, "Public"), QVariant::fromValue(AccessPublic));
    addItem(QIcon(), QCoreApplication::translate(kContext, "Unlisted"), QVariant::fromValue(AccessUnlisted));
    addItem(QIcon(), QCoreApplication::translate(kContext, "Private"), QVariant::fromValue(AccessPrivate));
    // These row numbers must follow the order of the addItem calls above.
    SetPublicIcon(0);
    SetUnlistedIcon(1);
    SetPrivateIcon(2);
    setCurrentIndex(0);
    // Called directly because the constructor fills the box before ConnectSignals, so the index
    // change above does not reach the slot.
    UpdateAccessComboFontColor();
}

void ComboBoxAccess::ConnectSignals()
{
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ComboBoxAccess::UpdateAccessComboFontColor);
    // Queued: the rows are sized once the show is done and the box has its
    // final size.
    connect(this, &ComboBoxAccess::OnComboBoxShown, this, &ComboBoxAccess::FitItemsToBox, Qt::QueuedConnection);
}

AccessType ComboBoxAccess::CurrentAccess() const
{
    // With no current row the data is invalid and the result is a value-initialised AccessType.
    return currentData().value<AccessType>();
}

void ComboBoxAccess::UpdateAccessComboFontColor()
{
    QPalette colours = palette();
    colours.setBrush(QPalette::Active, QPalette::Text, QBrush(QColor(68, 68, 68), Qt::SolidPattern));
    setPalette(colours);
}

void ComboBoxAccess::FitItemsToBox()
{
    for (int row = 0; row < count(); ++row)
        setItemData(row, size(), Qt::SizeHintRole);
}

void ComboBoxAccess::ApplyStyle()
{
    // The old sheet comes back only if the present one is exactly what the last call left. A sheet
    // set elsewhere since then is kept and becomes the new base.
    if (!m_styledSheet.isNull() && styleSheet() == m_styledSheet)
        setStyleSheet(m_sheetBeforeStyle);
    m_sheetBeforeStyle = styleSheet();
    ApplyComboBoxStyle(this, true);
    m_styledSheet = styleSheet();
}

void ComboBoxAccess::SetRowIcon(int row, const char* path)
{
    // With three rows, 0 to 2 are accepted; -1 or 3 changes nothing.
    if (row >= 0 && row < count())
        setItemIcon(row, QIcon(QLatin1String(path)));
}

void ComboBoxAccess::SetPublicIcon(int row)
{
    SetRowIcon(row, kPublicIcon);
}

void ComboBoxAccess::SetUnlistedIcon(int row)
{
    SetRowIcon(row, kUnlistedIcon);
}

void ComboBoxAccess::SetPrivateIcon(int row)
{
    SetRowIcon(row, kPrivateIcon);
}

void ComboBoxAccess::showEvent(QShowEvent* event)
{
    vexawidgets::ComboBox::showEvent(event);
    ApplyStyle();
    QCoreApplication::processEvents();
    emit OnComboBoxShown();
}
