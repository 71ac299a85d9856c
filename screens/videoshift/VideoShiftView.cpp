/*
 * Shows the first and last cached frames over each other and reports how far the operator has
 * dragged one against the other. Opening makes the shift widget, and the step after opening fills
 * it from the engine and starts listening for the main window's close. Button clicks and that
 * close go to the delegate, which can then read the offset back through Shift. The close
 * connections live only from OnAfterOpen to OnBeforeClose, or to the destructor if that comes
 * first.
 */
#include "screens/videoshift/VideoShiftView.h"

#include "GUI/ui/RevidovuzClass.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/shift/ShiftWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <opencv2/core.hpp>

namespace {

// A copy of an 8-bit BGR or grey frame; null for anything else.
QImage ToQImage(const cv::Mat& frame)
{
    if (frame.empty() || frame.depth() != CV_8U)
        return QImage();
    // The image made here only borrows the matrix's pixels, so copy() is needed for it to outlive
    // the matrix. The step is passed because rows may be padded beyond their visible width.
    if (frame.channels() == 3)
        return QImage(frame.data, frame.cols, frame.rows, int(frame.step), QImage::Format_BGR888).copy();
    if (frame.channels() == 1)
        return QImage(frame.data, frame.cols, frame.rows, int(frame.step), QImage::Format_Grayscale8).copy();
    return QImage();
}

} // namespace

VideoShiftView::VideoShiftView(ModeDialogInfo listeners)
    : ModeDialogView(std::move(listeners))
{
    m_ui.setupUi(this);
    setModal(true);
    const QPixmap icon = LoadSvgPixmap(QLatin1String(VideoShiftForm::kDragIcon), QSize());
    m_ui.lblIcon->setPixmap(icon);
    // The pixmap's size is in device pixels and the label's in logical ones: a 48 pixel icon at a
    // ratio of 2 gets a 24 pixel label.
    m_ui.lblIcon->setFixedSize(icon.size() / icon.devicePixelRatio());
    m_ui.frameBottom->setFixedHeight(kBottomBarHeight);
    EnsureShiftWidget();

    // The two buttons belong to the main window's form, not to this view's, so the form and each
    // button are checked before connecting.
    RevidovuzClass* form = GetListeners().ui ? GetListeners().ui->Form() : nullptr;
    if (form && form->btnBackVideoShift)
        connect(form->btnBackVideoShift, &QToolButton::clicked, this, &VideoShiftView::OnClickBack);
    if (form && form->btnContinueVideoShift)
        connect(form->btnContinueVideoShift, &QToolButton::clicked, this, &VideoShiftView::OnClickContinue);
}

VideoShiftView::~VideoShiftView()
{
    // One of these connections runs from the window to the window itself, so Qt would not drop it
    // when this view is destroyed.
    for (const QMetaObject::Connection& connection : m_closeConnections)
        disconnect(connection);
}

QWidget* VideoShiftView::ViewWidget()
{
    return this;
}

void VideoShiftView::EnsureShiftWidget()
{
    // The guarded pointer turns null if the widget is deleted elsewhere, and the next call then
    // builds a new one. The frame given as parent owns it.
    if (m_shiftWidget)
        return;
    m_shiftWidget = new ShiftWidget(m_ui.frameShiftWidget);
    m_shiftWidget->setObjectName(QStringLiteral("shiftWidget"));
    m_ui.verticalLayout_3->addWidget(m_shiftWidget);
}

void VideoShiftView::UpdateHintWrap()
{
    const QMargins margins = m_ui.horizontalLayout->contentsMargins();
    const int room = m_ui.frameBottom->width() - margins.left() - margins.right();
    // With a bar of 800 and margins of 20 on both sides, the room is 760. A text of 700, an icon
    // of 32 and a spacing of 6 need 738 and stay on one line; a bar of 770 leaves 730, so the hint
    // wraps.
    const int needed = QFontMetrics(m_ui.lblHint->font()).horizontalAdvance(m_ui.lblHint->text())
                       + m_ui.lblIcon->width() + m_ui.horizontalLayout->spacing();
    m_ui.lblHint->setWordWrap(room < needed);
}

void VideoShiftView::Open(SharedTransmittedContainer)
{
    EnsureShiftWidget();
    UpdateHintWrap();
}

void VideoShiftView::Close()
{
    ClearPictures();
}

void VideoShiftView::Reshow()
{
    ClearPictures();
}

void VideoShiftView::ClearPictures()
{
    if (m_shiftWidget)
        m_shiftWidget->Clear();
}

void VideoShiftView::LoadPictures()
{
    const auto engine = VexaImgProc::GetImgProcLib();
    cv::Mat first;
    cv::Mat last;
    // Without the cache both matrices stay empty, and the widget is given null images instead of
    // keeping old ones.
    if (const std::shared_ptr<VexaImgProc::IImageCache> cache =
            engine->Caches().GetCache(VexaImgProc::UncompressedImages)) {
        cache->GetFirst(first);
        cache->GetLast(last);
    }
    m_shiftWidget->SetBackgroundImage(ToQImage(first));
    m_shiftWidget->SetOverlayImage(ToQImage(last));

    const QSize frame = engine->Caches().GetFrameSize();
    const VexaImgProc::ImageTransform& transform = engine->GetTransform();
    const std::pair<double, double> shift = transform.GetShift();
    QPoint offset;
    // The inverse of the interactor's SetShift: a relative shift of 0.05 in a frame 1921 pixels
    // wide gives 1920 * 0.05 = 96. Rounding brings a whole-pixel offset back unchanged after its
    // trip through the fraction. Without a frame the offset stays (0, 0).
    if (frame.isValid() && !frame.isEmpty())
        offset = QPoint(qRound((frame.width() - 1) * shift.first), qRound((frame.height() - 1) * shift.second));
    m_shiftWidget->SetRotationAndShift(offset, transform.Current().rotation);
}

void VideoShiftView::OnAfterOpen()
{
    EnsureShiftWidget();
    LoadPictures();
    QObject* window = GetListeners().mainWindow;
    // The signal is looked up by name because the window is known here only as a QObject; one
    // without it is simply not connected.
    if (window && window->metaObject()->indexOfSignal("AboutToCloseSignal()") >= 0) {
        // Slots on the same thread run in the order they were connected, so closing is suspended
        // before the delegate is told and can put a question. Swapping the two lines would ask
        // first.
        m_closeConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), window, SLOT(SuspendClosing())));
        m_closeConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(OnCloseSignal())));
    }
}

void VideoShiftView::OnBeforeClose()
{
    for (const QMetaObject::Connection& connection : m_closeConnections)
        disconnect(connection);
    // Cleared so that the next opening starts from an empty list; connections left in place would
    // make one close reach the delegate twice.
    m_closeConnections.clear();
}

void VideoShiftView::OnEnableButtons(bool enabled)
{
    m_ui.frameShiftWidget->setEnabled(enabled);
}

void VideoShiftView::OnResize()
{
    UpdateHintWrap();
}

QPoint VideoShiftView::Shift() const
{
    return m_shiftWidget ? m_shiftWidget->GetShift() : QPoint();
}

void VideoShiftView::OnClickBack()
{
    CallDelegate(&IModeDialogDelegate::OnBack);
}

void VideoShiftView::OnClickContinue()
{
    CallDelegate(&IModeDialogDelegate::OnContinue);
}

void VideoShiftView::OnCloseSignal()
{
    CallDelegate(&IModeDialogDelegate::OnClose);
}

void VideoShiftView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui.retranslateUi(this);
        // The translated hint has a different width, so the wrap is decided again after the texts
        // are set.
        UpdateHintWrap();
    }
    ModeDialogView::changeEvent(event);
}

void VideoShiftView::resizeEvent(QResizeEvent* event)
{
    ModeDialogView::resizeEvent(event);
    UpdateHintWrap();
}
