/*
 * Builds the columns of the plan comparison and switches the look of their buttons. The base
 * constructor creates the twelve labels and the button row in a fixed order, and the derived
 * constructors then restyle or fill those same widgets. Row numbers are the common language: the
 * name and caption tables, the label array and the checked flags are all indexed by them. A
 * feature row keeps a flag beside its icon, and SetRowChecked writes both together, so the flag
 * tells what is on display. Button clicks leave as signals, and the owner of the column decides
 * what they do.
 */
#include "screens/account/accountscreen/PlanItem.h"

#include "widgets/icons/SvgLoading.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Outside any namespace, as the resource's registration function is.
static void RegisterAccountIcons()
{
    Q_INIT_RESOURCE(account_icons);
}

void InitAccountIcons()
{
    // The local static runs the lambda on the first call and not again, so each column's
    // constructor can call this freely. The returned value merely gives the static something to
    // hold.
    static const bool registered = [] {
        RegisterAccountIcons();
        return true;
    }();
    (void)registered;
}

namespace {

// Has to equal the context inside the QT_TRANSLATE_NOOP entries below; with another value the
// lookup misses and the source text is shown.
constexpr char kContext[] = "VexaAccount";
constexpr char kCheckedIcon[] = ":/Revidovuz/icons/grey/account/checked.svg";
constexpr char kCheckedWhiteIcon[] = ":/Revidovuz/icons/grey/account/checked_white.svg";
constexpr char kMissedIcon[] = ":/Revidovuz/icons/grey/account/missed.svg";

// Indexed by row and parallel to kCaptions: entry 4, lblNoLogo, names the label whose caption is
// the "No logo" text. A new or moved row has to change in both tables.
const char* const kRowNames[PlanItem::kRowCount] = {
    "lblTitle",      "lblPrice",           "lblNumOfViews",     "lblViewsPerMonth",
    "lblNoLogo",     "lblPrivateUnlisted", "lblHdZoom",         "lblAnalytics",
    "lblNoLogoForExport", "lblCustomization", "lblArIntegration", "lblSdkAccess"};

// The macro only marks the texts for extraction; Tr translates them when a captions column is
// built. The line breaks belong to the lookup key, so changing one also orphans its translation.
const char* const kCaptions[PlanItem::kRowCount] = {
    " ",
    " ",
    QT_TRANSLATE_NOOP("VexaAccount", "Number of views"),
    QT_TRANSLATE_NOOP("VexaAccount", "Includes views/month"),
    QT_TRANSLATE_NOOP("VexaAccount", "No logo and 'Powered by\nOrbiquant' watermark"),
    QT_TRANSLATE_NOOP("VexaAccount", "Private and Unlisted 3D Views"),
    QT_TRANSLATE_NOOP("VexaAccount", "HD Zoom"),
    QT_TRANSLATE_NOOP("VexaAccount", "Orbiquant.AI analytics"),
    QT_TRANSLATE_NOOP("VexaAccount", "Disable the logo for video export\nto social media"),
    QT_TRANSLATE_NOOP("VexaAccount", "Player customization"),
    QT_TRANSLATE_NOOP("VexaAccount", "AR integration"),
    QT_TRANSLATE_NOOP("VexaAccount", "SDK/API access for automatic\nsynchronization with online stores")};

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// Works on a copy of the widget's font, so family and size stay as they are.
void SetWeight(QWidget* widget, int weight)
{
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

} // namespace

PlanItem::PlanItem(QWidget* parent)
    : QFrame(parent)
    , m_checkIcon(QLatin1String(kCheckedIcon))
{
    // Comes before anything else because the feature rows load their icons from this resource.
    InitAccountIcons();
    setObjectName(QStringLiteral("VexaPlanItem"));
    resize(150, 342);
    // Wins over the 342 above: the column becomes 550 high and keeps its width of 150.
    setMinimumHeight(550);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 10, 10, 15);
    // The item is the parent of the labels and deletes them; m_rows just points at them. After
    // this loop no entry is null, which is why the setters below use m_rows without a check.
    for (int row = 0; row < kRowCount; ++row) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(kRowNames[row]));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        m_rows[static_cast<size_t>(row)] = label;
    }
    m_rows[1]->setText(QStringLiteral("$0"));
    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("wgtActivate"));
    auto* buttonLayout = new QHBoxLayout(m_buttonRow);
    buttonLayout->setContentsMargins(0, 10, 0, 0);
    m_button = new QPushButton(m_buttonRow);
    m_button->setObjectName(QStringLiteral("btnActivate"));
    // Inside a dialog a push button is auto-default, so Enter could press a plan's button; this
    // turns that off.
    m_button->setAutoDefault(false);
    buttonLayout->addWidget(m_button);
    layout->addWidget(m_buttonRow);
}

PlanItem::~PlanItem() = default;

QLabel* PlanItem::Row(int row) const
{
    // The range is tested while the number is still signed; cast first, -1 would become a huge
    // index.
    if (row < 0 || row >= kRowCount)
        return nullptr;
    return m_rows[static_cast<size_t>(row)];
}

int PlanItem::RowHeight(int row) const
{
    QLabel* label = Row(row);
    // Takes the larger of the laid-out height and what the content asks for: a label 20 high whose
    // text needs 34 gives 34. A height once fixed by SetRowHeight therefore also acts as a lower
    // bound next time.
    return label ? std::max(label->height(), label->sizeHint().height()) : 0;
}

void PlanItem::SetRowHeight(int row, int height)
{
    if (QLabel* label = Row(row))
        label->setFixedHeight(height);
}

void PlanItem::SetTitle(const QString& title)
{
    ApplyLargeFontSize(m_rows[0]);
    SetBoldFont(m_rows[0]);
    m_rows[0]->setText(title);
}

void PlanItem::SetNumber(int number)
{
    // Plain digits without grouping: 25000 gives "25000". Text that is already formatted goes
    // through SetNumberText.
    SetNumberText(QString::number(number));
}

void PlanItem::SetNumberText(const QString& text)
{
    SetBoldFont(m_rows[2]);
    m_rows[2]->setText(text);
}

void PlanItem::SetPriceText(const QString& text)
{
    m_rows[1]->setText(text);
}

void PlanItem::SetRowChecked(int row, bool checked)
{
    // Rows 0..3 hold text, which a pixmap would replace, so they are ignored along with numbers
    // outside the column.
    if (!IsCheckRow(row))
        return;
    m_checked[static_cast<size_t>(row)] = checked;
    // The check icon is read at this moment; changing it later does not repaint rows that are
    // already checked.
    Row(row)->setPixmap(LoadSvgPixmap(checked ? m_checkIcon : QLatin1String(kMissedIcon), QSize()));
}

void PlanItem::SetAllRowsChecked(bool checked)
{
    for (int row = kFirstCheckRow; row < kRowCount; ++row)
        SetRowChecked(row, checked);
}

void PlanItem::SetCheckedRows(const std::vector<int>& rows)
{
    // Visits the feature rows rather than the list, so repeated or foreign numbers do no harm: {5,
    // 5, 9} checks 5 and 9 and marks 4, 6, 7, 8, 10 and 11 as missed.
    for (int row = kFirstCheckRow; row < kRowCount; ++row)
        SetRowChecked(row, std::find(rows.begin(), rows.end(), row) != rows.end());
}

bool PlanItem::IsRowChecked(int row) const
{
    return IsCheckRow(row) && m_checked[static_cast<size_t>(row)];
}

PlanInfoItem::PlanInfoItem(QWidget* parent, int kind, int level)
    : PlanItem(parent)
    , m_kind(kind)
    , m_level(level)
{
    if (kind == 4) {
        // Set in the constructor, before a caller can check any row, so the dark card does not get
        // the icon meant for light ones.
        SetCheckIcon(QLatin1String(kCheckedWhiteIcon));
        AppendStyleSheet(this, QStringLiteral("QLabel {color: rgb(255, 255, 255);}"));
        QPalette dark = palette();
        dark.setColor(QPalette::All, QPalette::Window, QColor(34, 34, 34));
        setPalette(dark);
        // A child widget does not paint its palette's window colour by itself; this makes the dark
        // background appear.
        setAutoFillBackground(true);
    }
    connect(Button(), &QPushButton::clicked, this, &PlanInfoItem::SignalActivate);
}

void PlanInfoItem::SetCurrentButton()
{
    ClearStyleSheet(Button());
    ApplyButtonStyle(Button(), ButtonStyleGrey);
    Button()->setText(Tr("Current"));
    // A disabled button emits no click, so the user's own plan cannot send SignalActivate.
    Button()->setEnabled(false);
    if (m_kind != 4) {
        AppendStyleSheet(this, QStringLiteral("PlanInfoItem {background-color: rgb(255, 255, 255);"
                                              " color: rgb(68, 68, 68);}"));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setOffset(0, 0);
        shadow->setBlurRadius(20);
        // Qt deletes the effect installed before, so repeated calls, one per price mode change,
        // leave a single shadow.
        setGraphicsEffect(shadow);
    }
    SetButtonVisible(true);
}

void PlanInfoItem::SetActionButton(const QString& text)
{
    ClearStyleSheet(Button());
    ApplyButtonStyle(Button(), ButtonStyleWhiteBordered);
    Button()->setText(text);
    // Undoes the disabling done by SetCurrentButton, as a card can change from one state to the
    // other.
    Button()->setEnabled(true);
    SetButtonVisible(true);
}

void PlanInfoItem::SetActivateButton()
{
    SetActionButton(Tr("Activate"));
}

void PlanInfoItem::SetBuyButton()
{
    SetActionButton(Tr("Buy"));
}

void PlanInfoItem::SetEnterpriseButton()
{
    SetActionButton(Tr("Contact us"));
}

void PlanInfoItem::SetButtonVisible(bool visible)
{
    Button()->setVisible(visible);
}

PlanDescriptionItem::PlanDescriptionItem(QWidget* parent)
    : PlanItem(parent)
{
    Row(0)->setText(QStringLiteral(" "));
    // The blank title gets the same font treatment as SetTitle gives a card, so both measure alike
    // when the rows are aligned.
    ApplyLargeFontSize(Row(0));
    SetBoldFont(Row(0));
    Row(1)->setText(QStringLiteral(" "));
    for (int row = 2; row < kRowCount; ++row) {
        Row(row)->setText(Tr(kCaptions[row]));
        Row(row)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetWeight(Row(row), 63);
    }
    Button()->setText(Tr("Show all features"));
    Button()->setCursor(Qt::PointingHandCursor);
    Button()->setStyleSheet(QStringLiteral("QPushButton {background: transparent; border: none;"
                                           " color: rgb(130, 130, 130); text-decoration: underline;"
                                           " padding-left: 0px; padding-right: 0px;}"));
    // Aligns just the button within its row; the rest of the column's layout is untouched.
    if (auto* layout = qobject_cast<QHBoxLayout*>(ButtonRow()->layout()))
        layout->setAlignment(Button(), Qt::AlignRight);
    connect(Button(), &QPushButton::clicked, this, &PlanDescriptionItem::SignalShowAllFeatures);
}
