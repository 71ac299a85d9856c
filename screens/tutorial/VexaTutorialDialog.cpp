/*
 * Shows a tutorial page by page, each page with a text and one or two pictures. OpenTutorial picks
 * a loader by kind; the loader announces its count with BeginPages and fills m_pages through
 * AddPage, and ShowPage then draws page 0. Next and Prev move m_index and redraw, while stepping
 * past the last page or pressing Skip asks for the next view mode. Pictures are scaled to the
 * frame, so OnResize draws the current page again. Close empties the list, because loaders append
 * to it.
 */
#include "screens/tutorial/VexaTutorialDialog.h"

#include "Sources/Device/IIntelCameraModel.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

// Outside any namespace, as the resource's registration function is.
static void RegisterTutorialResources()
{
    // Makes sure the compiled-in pictures are registered, so that their ":/" paths can be opened.
    Q_INIT_RESOURCE(tutorial_resources);
}

namespace {

const QString kTurntableImages = QStringLiteral(":/Revidovuz/icons/");
const QString kScanImages = QStringLiteral(":/resources/icons/");

// Scaled to fit the box (width W, height H) by its tighter side, leaving
// 10 px; a frame not laid out yet shows the picture as it is, and the resize
// hook scales it once the frame has its size.
QPixmap FitPicture(const QString& path, int width, int height)
{
    const QPixmap picture(path);
    // A picture that could not be loaded comes back null and leaves the label blank. A side of 10
    // px or less would leave nothing once the 10 px are taken off.
    if (picture.isNull() || width <= 10 || height <= 10)
        return picture;
    // The larger ratio marks the tighter side. An 800 x 600 picture in a 410 x 210 box gives about
    // 2.86 for the height and 1.95 for the width, so it is scaled to 200 px high and becomes about
    // 267 px wide.
    const double heightRatio = double(picture.height()) / height;
    const double widthRatio = double(picture.width()) / width;
    if (heightRatio > widthRatio)
        return picture.scaledToHeight(height - 10, Qt::FastTransformation);
    return picture.scaledToWidth(width - 10, Qt::FastTransformation);
}

} // namespace

VexaTutorialDialog::VexaTutorialDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
{
    // A function-local static is initialised once, so further dialogs skip the registration.
    static const bool registered = [] {
        RegisterTutorialResources();
        return true;
    }();
    (void)registered;

    m_ui.setupUi(this);
    const SizesParams& sizes = Settings::Sizes();
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.title), static_cast<QWidget*>(m_ui.btnPrev),
                            static_cast<QWidget*>(m_ui.btnNext), static_cast<QWidget*>(m_ui.btnSkip)}) {
        QFont font = widget->font();
        // QFont accepts only pixel sizes above zero; without one the widget keeps the font it has.
        if (sizes.LargeTextPx > 0)
            font.setPixelSize(sizes.LargeTextPx);
        widget->setFont(font);
    }
    for (QToolButton* button : {m_ui.btnPrev, m_ui.btnNext, m_ui.btnSkip})
        button->setIconSize(QSize(sizes.IconSize, sizes.IconSize));
    m_ui.btnPrev->setEnabled(false);
    m_ui.tutorialWidget->hide();
    connect(m_ui.btnNext, &QToolButton::clicked, this, &VexaTutorialDialog::Next);
    connect(m_ui.btnPrev, &QToolButton::clicked, this, &VexaTutorialDialog::Prev);
    connect(m_ui.btnSkip, &QToolButton::clicked, this, &VexaTutorialDialog::Skip);
}

// Once placed, the page area owns the page widget and deletes it.
VexaTutorialDialog::~VexaTutorialDialog() = default;

QWidget* VexaTutorialDialog::ViewWidget()
{
    return m_ui.tutorialWidget;
}

// True only if the depth device also offers IIntelCameraModel and reports model 1. With no device
// the cast gets null and yields null, so the answer is false.
bool VexaTutorialDialog::HasR200()
{
    // The locked pointer has to outlive the raw one taken from it below.
    const std::shared_ptr<IRecDevice> depth = RecDeviceManager::Instance().GetDepthDevice().lock();
    const auto* intel = dynamic_cast<const IIntelCameraModel*>(depth.get());
    return intel && intel->GetCameraModel() == 1;
}

void VexaTutorialDialog::OpenTutorial(int kind, SharedTransmittedContainer data)
{
    // The tutorial needs nothing from the container, so its reference is dropped at once.
    data.reset();
    m_kind = kind;
    switch (kind) {
    case 1:
        if (HasR200())
            LoadTurntablePagesR200();
        else
            LoadTurntablePages();
        break;
    case 2: LoadHeadScanPages(); break;
    case 3: LoadBodyScanPages(); break;
    case 4: LoadObjectScanPages(); break;
    // A virtual call: a VexaDSLRTutorial loads its own five pages here, not the six of this class.
    case 5: LoadDslrScanPages(); break;
    // An unknown kind loads nothing and leaves the widget as it was, shown or hidden.
    default: return;
    }
    m_index = 0;
    m_ui.tutorialWidget->show();
    ShowPage(0);
    m_ui.btnPrev->setEnabled(false);
}

void VexaTutorialDialog::Close()
{
    m_index = 0;
    m_ui.tutorialWidget->hide();
    m_pages.clear();
    // With the count at 0, a resize that comes after closing finds no page and returns early.
    m_pageCount = 0;
}

// Must come before the AddPage calls of a loader: Next compares m_index with this count to find
// the end.
void VexaTutorialDialog::BeginPages(int count)
{
    m_pageCount = count;
    // A negative count would wrap to a huge size when added to the unsigned one, hence the floor
    // of 0.
    m_pages.reserve(m_pages.size() + std::max(0, count));
}

// The key is translated now and the page stores the result. An empty key skips the lookup and
// gives a page with pictures only.
void VexaTutorialDialog::AddPage(const QString& textKey, const QString& image, const QString& secondImage)
{
    m_pages.push_back({textKey.isEmpty() ? QString() : TranslatorMessage::Tr(textKey), image, secondImage});
}

void VexaTutorialDialog::LoadTurntablePages()
{
    BeginPages(8);
    const QString key = QStringLiteral("turntable_tutorial:step%1");
    AddPage(key.arg(1), kTurntableImages + QStringLiteral("step1.png"));
    AddPage(key.arg(2), kTurntableImages + QStringLiteral("step2.png"));
    AddPage(key.arg(3), kTurntableImages + QStringLiteral("step3.png"));
    AddPage(key.arg(4), kTurntableImages + QStringLiteral("step4_1.png"), kTurntableImages + QStringLiteral("step4_2.png"));
    AddPage(key.arg(5), kTurntableImages + QStringLiteral("step5.png"));
    AddPage(key.arg(6), kTurntableImages + QStringLiteral("step6.jpg"));
    AddPage(key.arg(7), kTurntableImages + QStringLiteral("step7_1.png"), kTurntableImages + QStringLiteral("step7_2.png"));
    AddPage(key.arg(8), kTurntableImages + QStringLiteral("step8.png"));
}

// Shares the text keys of steps 1 to 7 with LoadTurntablePages but has one step fewer and partly
// other pictures; here steps 4 and 6 have two pictures, there 4 and 7.
void VexaTutorialDialog::LoadTurntablePagesR200()
{
    BeginPages(7);
    const QString key = QStringLiteral("turntable_tutorial:step%1");
    AddPage(key.arg(1), kTurntableImages + QStringLiteral("step1.png"));
    AddPage(key.arg(2), kTurntableImages + QStringLiteral("r_step2.png"));
    AddPage(key.arg(3), kTurntableImages + QStringLiteral("r_step3.png"));
    AddPage(key.arg(4), kTurntableImages + QStringLiteral("step4_1.png"), kTurntableImages + QStringLiteral("step4_2.png"));
    AddPage(key.arg(5), kTurntableImages + QStringLiteral("r_step5.png"));
    AddPage(key.arg(6), kTurntableImages + QStringLiteral("step6_1.png"), kTurntableImages + QStringLiteral("step6_2.png"));
    AddPage(key.arg(7), kTurntableImages + QStringLiteral("step7.png"));
}

void VexaTutorialDialog::LoadHeadScanPages()
{
    BeginPages(5);
    for (int n = 1; n <= 5; ++n)
        AddPage(QStringLiteral("head_scan_tutorial:step%1").arg(n),
                kScanImages + QStringLiteral("illustration_head_scan_%1.png").arg(n));
}

void VexaTutorialDialog::LoadBodyScanPages()
{
    BeginPages(6);
    for (int n = 1; n <= 6; ++n)
        AddPage(QStringLiteral("body_scan_tutorial:step%1").arg(n),
                kScanImages + QStringLiteral("illustration_body_scan_%1.png").arg(n));
}

void VexaTutorialDialog::LoadObjectScanPages()
{
    BeginPages(5);
    for (int n = 1; n <= 5; ++n)
        AddPage(QStringLiteral("object_scan_tutorial:step%1").arg(n),
                kScanImages + QStringLiteral("illustration_object_scan_%1.png").arg(n));
}

void VexaTutorialDialog::LoadDslrScanPages()
{
    // The DSLR tutorial has no step 4.
    const struct
    {
        int step;
        const char* extension;
    } steps[] = {{1, "png"}, {2, "jpg"}, {3, "png"}, {5, "jpg"}, {6, "png"}, {7, "jpg"}};
    BeginPages(6);
    // Text and picture go by the step number, not the page index: the fourth page, index 3, shows
    // step 5 with illustration_dslr_scan_5.jpg.
    for (const auto& step : steps)
        AddPage(QStringLiteral("dslr_scan_tutorial:step%1").arg(step.step),
                kScanImages
                    + QStringLiteral("illustration_dslr_scan_%1.%2").arg(step.step).arg(QLatin1String(step.extension)));
}

// The index is clamped to the loaded pages: with five pages, -2 gives the first and 9 the last. An
// empty list gives an empty string, since size() - 1 would wrap around.
QString VexaTutorialDialog::PageText(int index) const
{
    if (m_pages.empty())
        return QString();
    return m_pages[std::min<std::size_t>(std::max(0, index), m_pages.size() - 1)].text;
}

QString VexaTutorialDialog::PageImage(int index) const
{
    if (m_pages.empty())
        return QString();
    return m_pages[std::min<std::size_t>(std::max(0, index), m_pages.size() - 1)].image;
}

QString VexaTutorialDialog::PageSecondImage(int index) const
{
    if (m_pages.empty())
        return QString();
    return m_pages[std::min<std::size_t>(std::max(0, index), m_pages.size() - 1)].secondImage;
}

// An index outside the pages changes nothing on screen, which Next relies on when it steps past
// the last page.
void VexaTutorialDialog::ShowPage(int index)
{
    if (index < 0 || index >= m_pageCount || index >= int(m_pages.size()))
        return;
    const TutorialPage& page = m_pages[std::size_t(index)];
    m_ui.title->setText(page.text);
    ShowImages(page);
}

void VexaTutorialDialog::ShowImages(const TutorialPage& page)
{
    const int width = m_ui.frameImage->width();
    const int height = m_ui.frameImage->height();
    if (page.secondImage.isEmpty()) {
        m_ui.labelImage1->setPixmap(FitPicture(page.image, width, height));
        m_ui.labelImage2->hide();
        return;
    }
    // Two pictures share the frame's width: in a frame 600 px wide, each is fitted into 300 px.
    m_ui.labelImage1->setPixmap(FitPicture(page.image, width / 2, height));
    m_ui.labelImage2->setPixmap(FitPicture(page.secondImage, width / 2, height));
    // Needed after a page with one picture, which hid the second label.
    m_ui.labelImage1->show();
    m_ui.labelImage2->show();
}

void VexaTutorialDialog::Next()
{
    ++m_index;
    // With eight pages, Next on the last one moves the index from 7 to 8, which equals the count,
    // and asks for the next view mode.
    if (m_index == m_pageCount)
        emit SignalOpenNextViewMode();
    m_ui.btnPrev->setEnabled(true);
    ShowPage(m_index);
}

void VexaTutorialDialog::Prev()
{
    const int old = m_index;
    --m_index;
    // Going from page 1 to page 0 disables the button, so it cannot take the index below 0.
    if (old == 1)
        m_ui.btnPrev->setEnabled(false);
    ShowPage(m_index);
}

void VexaTutorialDialog::Skip()
{
    emit SignalOpenNextViewMode();
}

void VexaTutorialDialog::OnResize()
{
    if (m_index < 0 || m_index >= m_pageCount || m_index >= int(m_pages.size()))
        return;
    QMargins margins = m_ui.leftNavigation->layout()->contentsMargins();
    // Centres the arrow buttons beside the picture: a frame 400 px high and a button 40 px high
    // give a top margin of 200 - 20 = 180. The right side gets the same margins as the left.
    margins.setTop(m_ui.frameImage->height() / 2 - m_ui.btnPrev->height() / 2);
    m_ui.leftNavigation->layout()->setContentsMargins(margins);
    m_ui.rightNavigation->layout()->setContentsMargins(margins);
    // Scales again from the picture's own file, so repeated resizing does not add up losses.
    ShowImages(m_pages[std::size_t(m_index)]);
}

void VexaTutorialDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}
