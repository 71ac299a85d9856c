/*
 * Builds the plate's widgets in code: a framed panel with the caption in the upper row and the
 * percentage and suffix side by side below it. SetupForm creates the tree and its first texts, the
 * constructor then styles it and leaves it hidden, and the setters only replace label texts. The
 * plate does not know where it belongs on the screen; showEvent leaves that to the callback given
 * by its user.
 */
#include "widgets/progress/ProgressPlateDialog.h"

#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The translation context for the initial texts in SetupForm; it has to match the context name in
// the translation files.
const char* const kContext = "ProgressPlate";

QFrame* MakePlainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Without an alignment the label keeps QLabel's default, as the caption does.
QLabel* MakeLabel(QWidget* parent, const char* name, Qt::Alignment alignment = {})
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

} // namespace

ProgressPlateDialog::ProgressPlateDialog(QWidget* parent)
    : QWidget(parent)
{
    // Has to run first, since the styling below uses the frame and label pointers it fills.
    SetupForm();
    AppendStyleSheet(m_mainFrame, MainFrameStyleSheet(QColor(Qt::white), 4));
    AppendStyleSheet(m_lblCaption, BoldLabelStyleSheet());
    AppendStyleSheet(m_lblPercent, GreyLabelStyleSheet());
    AppendStyleSheet(m_lblSuffix, GreyLabelStyleSheet());
    // An explicit hide matters for a child widget: Qt would otherwise show it together with its
    // parent.
    hide();
}

void ProgressPlateDialog::SetupForm()
{
    setObjectName(QStringLiteral("ProgressPlate"));
    resize(185, 57);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_mainFrame = MakePlainFrame(this, "mainFrame");
    // Equal minimum and maximum heights fix the frame at 57, while the width may grow from 185 for
    // a longer text.
    m_mainFrame->setMinimumSize(185, 57);
    m_mainFrame->setMaximumSize(QWIDGETSIZE_MAX, 57);
    verticalLayout->addWidget(m_mainFrame);

    auto* verticalLayout_2 = new QVBoxLayout(m_mainFrame);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(2);
    // -1: the style's own bottom margin.
    verticalLayout_2->setContentsMargins(14, 10, 14, -1);
    QFrame* upFrame = MakePlainFrame(m_mainFrame, "upFrame");
    QFrame* subFrame = MakePlainFrame(m_mainFrame, "subFrame");
    verticalLayout_2->addWidget(upFrame);
    verticalLayout_2->addWidget(subFrame);
    // Takes up the spare height, which keeps both rows at the top.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* horizontalLayout_2 = new QHBoxLayout(upFrame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_lblCaption = MakeLabel(upFrame, "lblCaption");
    horizontalLayout_2->addWidget(m_lblCaption);

    auto* horizontalLayout = new QHBoxLayout(subFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_lblPercent = MakeLabel(subFrame, "lblPercent", Qt::AlignLeft | Qt::AlignTop);
    m_lblSuffix = MakeLabel(subFrame, "lblSuffix", Qt::AlignLeft | Qt::AlignTop);
    horizontalLayout->addWidget(m_lblPercent);
    horizontalLayout->addWidget(m_lblSuffix);

    setWindowTitle(QCoreApplication::translate(kContext, "Form"));
    m_lblCaption->setText(QCoreApplication::translate(kContext, "Processing"));
    // The row has no spacing, so the blank after the percent sign is what separates the labels:
    // "0% " and "completed" read as "0% completed". SetValue keeps the same blank.
    m_lblPercent->setText(QCoreApplication::translate(kContext, "0% "));
    m_lblSuffix->setText(QCoreApplication::translate(kContext, "completed"));
}

void ProgressPlateDialog::SetShowCallback(std::function<void()> callback)
{
    // Replaces the callback set before; an empty function turns it off, as showEvent tests for
    // that.
    m_onShow = std::move(callback);
}

void ProgressPlateDialog::SetCaption(const QString& caption)
{
    m_lblCaption->setText(caption);
}

void ProgressPlateDialog::SetSuffix(const QString& suffix)
{
    m_lblSuffix->setText(suffix);
}

void ProgressPlateDialog::SetValue(int value)
{
    m_value = value;
    m_lblPercent->setText(QStringLiteral("%1% ").arg(value));
}

void ProgressPlateDialog::showEvent(QShowEvent* event)
{
    // Comes before the base handling so that the callback can move the plate into place before it
    // appears.
    if (m_onShow)
        m_onShow();
    QWidget::showEvent(event);
}
