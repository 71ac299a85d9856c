/*
 * Builds the upload window and routes progress reports to its widgets. The constructor creates the
 * form, hands it to the dialog base, which styles it, and then ties the report signals to private
 * slots. A caller emits a signal, and the matching slot changes a bar, a label or the button on
 * the window's own thread. The bars hold the progress themselves; no second copy is kept. The
 * enabled state of Cancel is shared too: it also decides whether a close request is passed on.
 */
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Texts are looked up by this context together with their source text, so changing the string
// makes the lookups miss and the untranslated text appear.
const char* const kContext = "VexaUploadProgress";

// QProgressBar ignores a value outside its range, which would leave the old position on screen.
// Clamped, a report of 130 shows as 100 and one of -5 as 0.
int ClampPercent(int value)
{
    return std::clamp(value, 0, 100);
}

QFrame* PlainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

QProgressBar* Bar(QWidget* parent, const char* name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    // A new QProgressBar holds -1 until a value is set; with this the getters read 0 from the
    // start.
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

VexaUploadProgress::VexaUploadProgress(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VexaUploadProgress"));
    resize(737, 280);
    setStyleSheet(QString());
    setWindowTitle(QCoreApplication::translate(kContext, "VexaUploadProgress"));
    // The dialog base styles the form (and so zeroes the bars) as it takes it.
    SetContent(BuildForm());
    // Modality has no effect on a window that is already visible, so it is set before the owner
    // can show this one.
    setWindowModality(Qt::ApplicationModal);

    // Automatic connections: at once on the GUI thread, queued from others.
    connect(m_btnCancel, &QPushButton::clicked, this, &VexaUploadProgress::CancelSignal);
    // Reports queued by one thread are handled in the order they were emitted, but only while the
    // GUI thread runs its event loop.
    connect(this, &VexaUploadProgress::SignalSetProgress, this, &VexaUploadProgress::SetProgressImpl);
    connect(this, &VexaUploadProgress::SignalSetCurrentProgress, this, &VexaUploadProgress::SetCurrentProgressImpl);
    connect(this, &VexaUploadProgress::SignalSetTotalProgress, this, &VexaUploadProgress::SetTotalProgressImpl);
    connect(this, &VexaUploadProgress::SignalSetTitle, this, &VexaUploadProgress::SetTitleImpl);
    connect(this, &VexaUploadProgress::SignalSetButtonText, this, &VexaUploadProgress::SetButtonTextImpl);
    connect(this, &VexaUploadProgress::SignalSetEnableCancel, this, &VexaUploadProgress::SetEnableCancelImpl);
}

// Fills in the widget members, which ApplyStyle uses without null checks, so it has to finish
// before SetContent starts the styling. Parents own the widgets; the returned frame already sits
// in the window's layout.
QFrame* VexaUploadProgress::BuildForm()
{
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    windowLayout->setSpacing(0);
    windowLayout->setContentsMargins(0, 0, 0, 0);

    QFrame* frMain = PlainFrame(this, "frMain");
    windowLayout->addWidget(frMain);
    auto* mainLayout = new QVBoxLayout(frMain);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    m_frUp = PlainFrame(frMain, "frUp");
    auto* upLayout = new QVBoxLayout(m_frUp);
    upLayout->setObjectName(QStringLiteral("verticalLayout_5"));
    upLayout->setSpacing(10);
    upLayout->setContentsMargins(30, 20, 30, 30);
    m_lblCurrent = new QLabel(m_frUp);
    m_lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    m_lblCurrent->setText(QCoreApplication::translate(kContext, "Current:"));
    m_progressCurrent = Bar(m_frUp, "progressCurrent");
    m_lblTotal = new QLabel(m_frUp);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_lblTotal->setText(QCoreApplication::translate(kContext, "Total:"));
    m_progressTotal = Bar(m_frUp, "progressTotal");
    upLayout->addWidget(m_lblCurrent);
    upLayout->addWidget(m_progressCurrent);
    upLayout->addWidget(m_lblTotal);
    upLayout->addWidget(m_progressTotal);

    m_frButtons = PlainFrame(frMain, "frButtons");
    auto* buttonsLayout = new QHBoxLayout(m_frButtons);
    buttonsLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonsLayout->setSpacing(20);
    buttonsLayout->setContentsMargins(30, 25, 30, 25);
    // The expanding spacer takes the spare width and keeps Cancel at the far end of the row. The
    // layout owns it.
    buttonsLayout->addItem(new QSpacerItem(575, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnCancel = new QPushButton(m_frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
    buttonsLayout->addWidget(m_btnCancel);

    // The stretch factors add up to the initial height of 280, so the panels start near 195 and 85
    // pixels and keep that proportion when the window grows.
    mainLayout->addWidget(m_frUp, 195);
    mainLayout->addWidget(m_frButtons, 85);
    return frMain;
}

void VexaUploadProgress::ApplyStyle()
{
    // The appliers add to a widget's sheet: start afresh so that a restyle
    // does not pile the same rules up.
    for (QWidget* widget : {static_cast<QWidget*>(m_frUp), static_cast<QWidget*>(m_frButtons),
                            static_cast<QWidget*>(m_progressCurrent), static_cast<QWidget*>(m_progressTotal)})
        widget->setStyleSheet(QString());
    ApplyWhitePanelStyle(m_frUp);
    ApplyLightPanelStyle(m_frButtons);
    // Both appliers write to the same bar's sheet, which is why it is cleared before this loop and
    // not between the two calls.
    for (QProgressBar* bar : {m_progressCurrent, m_progressTotal}) {
        ApplyProgressBarStyle(bar);
        ApplyTextColorBold(bar, Qt::white, false);
    }
    SetProgressImpl(0, 0);
}

void VexaUploadProgress::CenterOnScreen() {}

// Reads the bar, so the result is the clamped value, and a report still queued from another thread
// does not show yet.
int VexaUploadProgress::CurrentProgress() const
{
    return m_progressCurrent->value();
}

int VexaUploadProgress::TotalProgress() const
{
    return m_progressTotal->value();
}

// Ignoring the event keeps the window open, also when code calls close(); the owner has to hide or
// delete it. Each attempt emits CancelSignal again, so the receiver must cope with repeats.
void VexaUploadProgress::closeEvent(QCloseEvent* event)
{
    if (m_btnCancel->isEnabled())
        emit CancelSignal();
    event->ignore();
}

void VexaUploadProgress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key also stops it from travelling on to the parent widget.
        event->accept();
        return;
    }
    IVexaDialogWidget::keyPressEvent(event);
}

void VexaUploadProgress::SetProgressImpl(int current, int total)
{
    m_progressCurrent->setValue(ClampPercent(current));
    m_progressTotal->setValue(ClampPercent(total));
}

void VexaUploadProgress::SetCurrentProgressImpl(int progress)
{
    m_progressCurrent->setValue(ClampPercent(progress));
}

void VexaUploadProgress::SetTotalProgressImpl(int progress)
{
    m_progressTotal->setValue(ClampPercent(progress));
}

// The titles are shown as received, while SetButtonTextImpl sends its text through the translator;
// callers pass titles already translated.
void VexaUploadProgress::SetTitleImpl(const QString& curTitle, const QString& totalTitle)
{
    m_lblCurrent->setText(curTitle);
    m_lblTotal->setText(totalTitle);
}

void VexaUploadProgress::SetButtonTextImpl(const QString& text)
{
    m_btnCancel->setText(TranslatorButton::Tr(text));
}

// Disabling the button also silences the close button, because closeEvent asks for the same state.
void VexaUploadProgress::SetEnableCancelImpl(bool enable)
{
    m_btnCancel->setEnabled(enable);
}
