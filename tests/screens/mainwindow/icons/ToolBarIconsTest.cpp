// The tool bars as the main window dresses them: every bar's picture with its
// buttons enabled and disabled, buttons of one bar told apart by their icons,
// and a disabled look for every icon.
#include "screens/mainwindow/window/Revidovuz.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/GUI/ui/LeftBarTables.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The file each button's normal picture comes from: the window's icon table
// where it sets one, else the one the form gives.
QString IconFile(const QString& button)
{
    const QString fromWindow = Revidovuz::IconTableFile(button);
    if (!fromWindow.isEmpty())
        return fromWindow;
    static const QHash<QString, QString> fromForm = [] {
        QHash<QString, QString> files;
        for (const auto* table : {&formtest::BarsContinueToScan(), &formtest::BarsCameraToSelfie(),
                                  &formtest::BarsFusion(), &formtest::BarsMultiFusionToPlayer(),
                                  &formtest::BarsMeshToTurntableHead(), &formtest::BarsEditor(),
                                  &formtest::BarsOrderToExit()})
            for (const formtest::Row& row : *table)
                if (row.kind == formtest::Kind::Button && row.normal)
                    files.insert(QLatin1String(row.name), QLatin1String(row.normal));
        return files;
    }();
    return fromForm.value(button);
}

// Buttons that the form's icon table gives one file on purpose: the same
// action on another input or at another step, told apart by their texts.
const QList<QStringList>& SharedByTheForm()
{
    static const QList<QStringList> groups = {
        {"btnImportFiles", "btnImportObj", "btnImportPhotos"}, {"btnARDebug", "btnUpload"},
        {"btnTurntableHeadScan", "scan"},                       {"btnHighres", "btnOther"},
        {"btnReset", "btnResetTurntable"},                       {"btnBackFromFusion", "btnCancelTurntable"},
        {"btnManual", "btnSaveTurntable"},                       {"btnResetViewSM", "btnRestoreSM"},
        {"btnCalibrate3Desk", "btnCalibrateSC"},                 {"btnSaveCut", "btnSaveCutParams"},
    };
    return groups;
}

QImage Picture(const QIcon& icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(32, 32), mode, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How much light the picture gives off: each pixel's lightness weighted by
// its coverage.
double Light(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            sum += c.lightnessF() * c.alphaF();
        }
    return sum;
}

// Mean brightness (0..255) of a grabbed, opaque part of the screen.
double MeanBrightness(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull() || rgb.width() * rgb.height() == 0)
        return 0;
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += qGray(line[x]);
    }
    return sum / (rgb.width() * rgb.height());
}

class ToolBarIcons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped defaults of the sizes the window's style sheets use.
        SizesParams& sizes = Settings::Sizes();
        sizes.SmallTextPx = 11;
        sizes.NormalTextPx = 13;
        sizes.LargeTextPx = 17;
        sizes.IconSize = 38;
        sizes.LogoSize = 48;
        sizes.ScrollHeight = 35;
        sizes.BtnTopPadding = 12;
        sizes.BtnSidePadding = 36;
        window = std::make_unique<Revidovuz>(nullptr);
    }
    void TearDown() override
    {
        window->Clear();
        window.reset();
    }

    // Every mode's bar of the left tool bar and every panel of the right one.
    std::vector<QWidget*> Bars() const
    {
        std::vector<QWidget*> bars;
        for (QWidget* column : {window->Ui()->leftToolBar, window->Ui()->rightToolBar})
            for (QWidget* child : column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->objectName().startsWith(QLatin1String("bar")))
                    bars.push_back(child);
        return bars;
    }

    static std::vector<QToolButton*> IconButtons(QWidget* bar)
    {
        std::vector<QToolButton*> buttons;
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if (!button->icon().isNull())
                buttons.push_back(button);
        return buttons;
    }

    std::unique_ptr<Revidovuz> window;
};

} // namespace

TEST_F(ToolBarIcons, EveryBarIsShotEnabledAndDisabled)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const std::vector<QWidget*> bars = Bars();
    ASSERT_GE(bars.size(), 30u);
    window->show();
    for (QWidget* bar : bars) {
        const std::string name = bar->objectName().toStdString();
        // The whole bar, every sub-bar and button in it shown at once.
        bar->show();
        for (QWidget* child : bar->findChildren<QWidget*>())
            if (!child->isWindow())
                child->show();
        // Buttons the window starts disabled are shown enabled too, so each
        // one is seen both ways.
        for (QToolButton* button : IconButtons(bar))
            button->setEnabled(true);
        bar->adjustSize();
        bar->setEnabled(true);
        const QImage enabled = bar->grab().toImage();
        bar->setEnabled(false);
        const QImage disabled = bar->grab().toImage();
        bar->setEnabled(true);
        ASSERT_FALSE(enabled.isNull()) << name;
        EXPECT_TRUE(enabled.save(folder + QStringLiteral("/%1_enabled.png").arg(bar->objectName()))) << name;
        EXPECT_TRUE(disabled.save(folder + QStringLiteral("/%1_disabled.png").arg(bar->objectName()))) << name;
        if (!IconButtons(bar).empty()) {
            EXPECT_NE(enabled, disabled) << name << ": the disabled bar looks as the enabled one";
        }
        // Each button as the bar shows it: disabled, its pixels as a whole
        // are clearly darker, whichever table gave its icon.
        const qreal ratio = enabled.devicePixelRatio();
        for (QToolButton* button : IconButtons(bar)) {
            if (!button->isVisibleTo(bar) || button->width() <= 0 || button->height() <= 0)
                continue;
            const QRect area(button->mapTo(bar, QPoint(0, 0)) * ratio, button->size() * ratio);
            const double on = MeanBrightness(enabled.copy(area));
            const double off = MeanBrightness(disabled.copy(area));
            EXPECT_LT(off, on - 2.0) << name << "/" << button->objectName().toStdString() << ": enabled " << on
                                     << ", disabled " << off;
        }
    }
}

TEST_F(ToolBarIcons, ButtonsOfOneBarShowDifferentIconsAndEveryIconDimsWhenDisabled)
{
    QSet<QString> shared;
    for (const QStringList& group : SharedByTheForm())
        shared.insert(group.join(QLatin1Char(',')));
    QSet<QString> sharedSeen;
    int checked = 0;
    for (QWidget* bar : Bars()) {
        const std::string barName = bar->objectName().toStdString();
        QMap<QString, QStringList> byFile;
        QMap<QString, QImage> pictures;
        for (QToolButton* button : IconButtons(bar)) {
            const std::string name = button->objectName().toStdString();
            const QString file = IconFile(button->objectName());
            ASSERT_FALSE(file.isEmpty()) << name << ": no icon file in the tables";
            byFile[file].append(button->objectName());
            const QImage normal = Picture(button->icon(), QIcon::Normal);
            const QImage disabled = Picture(button->icon(), QIcon::Disabled);
            ASSERT_FALSE(normal.isNull()) << name;
            ASSERT_FALSE(disabled.isNull()) << name;
            EXPECT_NE(normal, disabled) << name << ": " << file.toStdString() << " has no disabled look";
            EXPECT_LT(Light(disabled), 0.75 * Light(normal))
                << name << ": " << file.toStdString() << " is hardly dimmer when disabled";
            pictures.insert(file, normal);
            ++checked;
        }
        for (auto it = byFile.begin(); it != byFile.end(); ++it) {
            QStringList names = it.value();
            names.sort();
            if (names.size() > 1) {
                const QString key = names.join(QLatin1Char(','));
                EXPECT_TRUE(shared.contains(key))
                    << barName << ": " << key.toStdString() << " share " << it.key().toStdString();
                sharedSeen.insert(key);
            }
        }
        // Different files must also be different pictures.
        const QStringList files = pictures.keys();
        for (int i = 0; i < files.size(); ++i)
            for (int j = i + 1; j < files.size(); ++j)
                EXPECT_NE(pictures[files[i]], pictures[files[j]])
                    << barName << ": " << files[i].toStdString() << " and " << files[j].toStdString()
                    << " show one picture";
    }
    EXPECT_GE(checked, 120);
    EXPECT_EQ(sharedSeen, shared) << "a listed group no longer shares its file";
}
