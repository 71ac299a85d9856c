// The icons and sizes of the main window's form.
#include "screens/mainwindow/window/Revidovuz.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/icons/SvgLoading.h"

#include <QAbstractButton>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace {

// Icon files below ":/Revidovuz/icons/grey/" and the buttons that carry
// them, in the order they are set.
struct IconRow
{
    // Path below the grey icon folder; IconTableFile and InitIcons both put the same prefix in
    // front of it.
    const char* icon;
    // The list doesn't own its names: its backing array lives as long as the table entry it was
    // written in, so rows are read by reference from the static table.
    std::initializer_list<const char*> buttons;
};

// IconTableButtons, IconTableFile and InitIcons all read this table, so a new button needs just
// one entry here. Keep each name in a single row: with a duplicate, IconTableFile would answer
// with the first row while InitIcons would leave the icon of the last.
const IconRow kIconTable[] = {
    {"show/upload.svg", {"btnUploadBatch", "btnUpload", "btnARDebug"}},
    {"common/next.svg",
     {"btnContinueVideoPlayer", "btnContinueCrop", "btnStartImportFiles", "btnStartVideo", "btnContinueEdit",
      "btnContinueVideoShift"}},
    {"3dview/open.svg", {"btnOpen"}},
    {"3dview/cloud.svg", {"btnCloud"}},
    {"batch/import_video.svg", {"btnLoad3DView", "btnImportBatch"}},
    {"3dview/import.svg", {"btnImportPhotos"}},
    {"3dview/process.svg", {"btnBatch"}},
    {"common/save.svg", {"btnSave"}},
    {"show/saveAs.svg", {"btnSaveAs"}},
    {"show/arfactory.svg", {"btnARFactory"}},
    {"export/export.svg", {"btnExportCommon"}},
    {"3dview/settings.svg", {"btnOptions"}},
    {"batch/apply_preset.svg", {"btnApplyPreset"}},
    {"batch/check_sku.svg", {"btnCheckSku"}},
    {"common/rotationClockwise.svg", {"btnRotateCrop"}},
    {"common/reverse_rotation.svg", {"btnReverse"}},
    {"crop/flipH.svg", {"btnHFlip"}},
    {"crop/flipV.svg", {"btnVFlip"}},
    {"show/start.svg", {"btnSetStart"}},
    {"show/shift.svg", {"btnShift"}},
    {"show/crop.svg", {"btnCrop"}},
    {"show/tune.svg", {"btnEdit"}},
    {"common/back.svg",
     {"btnBackSelfie", "btnBackFromFusion", "btnCancelTurntable", "btnBackFromMF", "btnBackFromVideoPlayer",
      "btnBackSM", "btnBackFromSC", "btnTurntableCutBack", "btnBackFromCameraCalibration", "btnBackFromTTHead",
      "btnBackFromOrder", "btnBackBatch", "btnBackCrop", "btnBackSV", "btnBackEditor", "btnBack",
      "btnBackVideoShift"}},
    {"player/startFrame.svg", {"btnSetStartFrame"}},
    {"player/endFrame.svg", {"btnSetEndFrame"}},
    {"player/clear.svg", {"btnClearSelection"}},
    {"mesh/surface.svg", {"btnSurfaceSM"}},
    {"mesh/texture.svg", {"btnTextureSM"}},
    {"mesh/wireframe.svg", {"btnWireframeSM"}},
    {"mesh/light.svg", {"btnLightSM"}},
    {"mesh/measurements.svg", {"btnMeasurementsSM"}},
    {"mesh/reset.svg", {"btnResetViewSM"}},
    {"edit/colors.svg", {"btnColors"}},
    {"edit/brush.svg", {"btnPaintbrush"}},
    {"edit/curves.svg", {"btnCurves"}},
    {"edit/layers.svg", {"btnLevels"}},
    {"edit/clearWhite.svg", {"btnResetWB"}},
    {"edit/clearColors.svg", {"btnResetColors"}},
    {"edit/clearCurves.svg", {"btnResetCurves"}},
    {"edit/clearLayers.svg", {"btnResetLevels"}},
    {"edit/showWhite.svg", {"btnShowWhitePixels"}},
    {"edit/showBlack.svg", {"btnShowBlackPixels"}},
    {"3dview/user.svg", {"btnAccount"}},
    {"common/exit.svg", {"btnExit"}},
    {"common/reset.svg", {"btnRestoreSettings"}},
};

// The large-font rule is put once and replaced on later runs, so repeated
// sizing leaves the sheet as it was.
void SetLargeFontRule(QWidget* widget, int pixels)
{
    if (!widget)
        return;
    // Has to match the text appended below character for character, apart from the digits. If the
    // two drift apart, the old rule is no longer found and each run adds another one to the sheet.
    static const QRegularExpression previous(QStringLiteral("QWidget\\{font-size: \\d+px;\\}"));
    QString sheet = widget->styleSheet();
    sheet.remove(previous);
    // Appended last, so it wins over earlier rules of equal weight. A sheet ending in
    // QWidget{font-size: 18px;} run with 24 ends in QWidget{font-size: 24px;}, and the rest of it
    // stays.
    widget->setStyleSheet(sheet + QStringLiteral("QWidget{font-size: %1px;}").arg(pixels));
}

} // namespace

int Revidovuz::LogoHeight(int freeHeight)
{
    // The integer division comes first and drops the remainder: 403 gives 80 and a logo of 160,
    // not 161. Up to 74, and for a negative free height when the bars are taller than the widget,
    // the result is 30.
    const int a = freeHeight / 5;
    return std::max(2 * a, 30);
}

QStringList Revidovuz::IconTableButtons()
{
    QStringList names;
    for (const IconRow& row : kIconTable)
        for (const char* name : row.buttons)
            names.append(QLatin1String(name));
    return names;
}

// Exact, case-sensitive search from the top: btnUpload gives
// :/Revidovuz/icons/grey/show/upload.svg.
QString Revidovuz::IconTableFile(const QString& button)
{
    for (const IconRow& row : kIconTable)
        for (const char* name : row.buttons)
            if (button == QLatin1String(name))
                return QStringLiteral(":/Revidovuz/icons/grey/") + QLatin1String(row.icon);
    return QString();
}

void Revidovuz::InitIcons()
{
    for (const IconRow& row : kIconTable) {
        // Loaded once per row and shared by its buttons, which saves rendering the back arrow
        // again for each of its many buttons.
        const QIcon icon = LoadSvgIcon(QStringLiteral(":/Revidovuz/icons/grey/") + QLatin1String(row.icon), 0.5f, QSize());
        for (const char* name : row.buttons) {
            // Searches the whole object tree by object name, so the form has to be built before
            // this runs. An object of that name that isn't a button counts as missing; it is
            // logged and the loop goes on.
            if (auto* button = findChild<QAbstractButton*>(QLatin1String(name)))
                button->setIcon(icon);
            else
                LogHub::Log(QStringLiteral("Revidovuz | InitIcons | no button ") + QLatin1String(name), true);
        }
    }
}

void Revidovuz::InitUISize()
{
    LogHub::LogCString("->> Revidovuz | InitUISize", false);
    const SizesParams& sizes = Settings::Sizes();
    for (QSlider* slider :
         {ui->sldrColorWhiteBalance, ui->sliderColorExposure, ui->sliderMotionRangeTradeOff, ui->sliderSharpness})
        slider->setMinimumHeight(sizes.ScrollHeight);
    // The casts give the braced list one common element type, which it needs to be deduced.
    for (QWidget* widget : {static_cast<QWidget*>(ui->title), static_cast<QWidget*>(ui->pushBtn3dView),
                            static_cast<QWidget*>(ui->pushBtn3dModel), static_cast<QWidget*>(ui->pushBtn3dLook)})
        SetLargeFontRule(widget, sizes.LargeTextPx);

    // Uses the heights the widgets have at this moment, so the logo follows a later layout only
    // when this runs again. A main widget of 1080 with 80 of navigation and 100 of title leaves
    // 900 and gives a logo of 360.
    const int freeHeight = ui->MainWidget->height() - ui->navigation->height() - ui->widgetTitle->height();
    const int logoHeight = LogoHeight(freeHeight);
    // Read afresh from the resource on each run, so repeated sizing never scales an already scaled
    // picture. If it can't be loaded, the label keeps what it had.
    const QPixmap logo(QStringLiteral(":/Revidovuz/icons/revidovuz.png"));
    if (!logo.isNull())
        ui->mainIcon->setPixmap(logo.scaledToHeight(logoHeight, Qt::SmoothTransformation));
    ui->mainIcon->show();
    ui->mainIcon->setAlignment(Qt::AlignCenter);

    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
    LogHub::LogCString("<<- Revidovuz | InitUISize", false);
}
