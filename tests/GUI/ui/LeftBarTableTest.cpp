#include "tests/GUI/ui/FormFixture.h"
#include "tests/GUI/ui/LeftBarTables.h"

#include <QBoxLayout>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using formtest::Align;
using formtest::FormTest;
using formtest::Icon;
using formtest::Kind;
using formtest::Row;

namespace {

const char SeparatorSheet[] = "QFrame, QWidget {\n    background-color: rgb(78,78,78);\n\tcolor:rgb(78,78,78);\n}";
const QSize IconSize(32, 32);

Qt::Alignment AlignmentOf(Align align)
{
    switch (align) {
    case Align::HCenter: return Qt::AlignHCenter;
    case Align::Left: return Qt::AlignLeft;
    case Align::None: break;
    }
    return Qt::Alignment();
}

QImage Picture(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(IconSize, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage FilePicture(const char* path)
{
    return Picture(QIcon(QString::fromUtf8(path)), QIcon::Normal, QIcon::Off);
}

// The picture each mode and state of the button's icon shows is the file the
// row names for it; a file of the wrong variant differs in colour.
void ExpectIcon(const QIcon& icon, const Row& row)
{
    const QImage normal = FilePicture(row.normal);
    ASSERT_FALSE(normal.isNull()) << row.normal;
    EXPECT_EQ(Picture(icon, QIcon::Normal, QIcon::Off), normal);
    if (row.icon == Icon::One) {
        EXPECT_EQ(icon.availableSizes(QIcon::Disabled, QIcon::Off).size(), 0);
        return;
    }
    const QImage locked = FilePicture(row.locked);
    const QImage selected = FilePicture(row.selected);
    ASSERT_FALSE(locked.isNull()) << row.locked;
    ASSERT_FALSE(selected.isNull()) << row.selected;
    EXPECT_NE(locked, normal);
    EXPECT_NE(selected, normal);
    std::vector<QIcon::State> states = {QIcon::Off};
    if (row.icon == Icon::ThreeState)
        states.push_back(QIcon::On);
    for (QIcon::State state : states) {
        EXPECT_EQ(Picture(icon, QIcon::Disabled, state), locked) << state;
        EXPECT_EQ(Picture(icon, QIcon::Active, state), selected) << state;
        EXPECT_EQ(Picture(icon, QIcon::Selected, state), selected) << state;
    }
    // No picture of its own for Normal, On; an Off-only icon has none for On.
    EXPECT_TRUE(icon.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
    if (row.icon == Icon::ThreeStateOffOnly) {
        EXPECT_TRUE(icon.availableSizes(QIcon::Disabled, QIcon::On).isEmpty());
    }
}

class LeftBarTable : public FormTest
{
protected:
    void Check(const std::vector<Row>& rows)
    {
        std::map<std::string, std::vector<std::string>> childrenOf;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            QWidget* widget = Find(row.name);
            ASSERT_NE(widget, nullptr);
            EXPECT_STREQ(widget->metaObject()->className(), row.className);
            ASSERT_NE(widget->parentWidget(), nullptr);
            EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromUtf8(row.parent));
            childrenOf[row.parent].push_back(row.name);
            QBoxLayout* parentLayout = qobject_cast<QBoxLayout*>(widget->parentWidget()->layout());
            ASSERT_NE(parentLayout, nullptr);
            const int index = parentLayout->indexOf(widget);
            ASSERT_GE(index, 0);
            EXPECT_EQ(parentLayout->itemAt(index)->alignment(), AlignmentOf(row.align));
            EXPECT_EQ(parentLayout->stretch(index), 0);
            EXPECT_TRUE(widget->isEnabled());
            EXPECT_FALSE(widget->isHidden());

            switch (row.kind) {
            case Kind::Box: CheckBox(widget, row); break;
            case Kind::Button: CheckButton(widget, row); break;
            case Kind::Separator: CheckSeparator(widget, row); break;
            case Kind::Label:
                EXPECT_EQ(static_cast<QLabel*>(widget)->text(), QString::fromUtf8(row.text));
                break;
            case Kind::Radio: {
                auto* radio = static_cast<QRadioButton*>(widget);
                EXPECT_EQ(radio->text(), QString::fromUtf8(row.text));
                EXPECT_FALSE(radio->isChecked());
                break;
            }
            }
        }
        // Each container lays out exactly its rows, in table order.
        for (const auto& [parent, names] : childrenOf) {
            if (parent == "leftToolBar")
                continue;
            QLayout* layout = Find(parent.c_str())->layout();
            std::vector<std::string> laidOut;
            for (int i = 0; i < layout->count(); ++i)
                if (QWidget* child = layout->itemAt(i)->widget())
                    laidOut.push_back(child->objectName().toStdString());
            EXPECT_EQ(laidOut, names) << parent;
            EXPECT_EQ(layout->count(), int(names.size())) << parent << ": no spacers in bars";
        }
    }

    void CheckBox(QWidget* widget, const Row& row)
    {
        QBoxLayout* layout = qobject_cast<QBoxLayout*>(widget->layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->objectName(), QString::fromUtf8(row.layout));
        EXPECT_EQ(layout->direction(), row.horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        EXPECT_EQ(layout->spacing(), row.spacing);
        const QMargins margins = layout->contentsMargins();
        const int got[4] = {margins.left(), margins.top(), margins.right(), margins.bottom()};
        for (int side = 0; side < 4; ++side)
            if (row.margins[side] >= 0) { // -1 leaves the style's own margin
                EXPECT_EQ(got[side], row.margins[side]) << "side " << side;
            }
    }

    void CheckButton(QWidget* widget, const Row& row)
    {
        auto* button = static_cast<QToolButton*>(widget);
        EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(button->isCheckable(), row.checkable);
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(button->autoExclusive(), row.autoExclusive);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(button->autoRaise());
        ExpectIcon(button->icon(), row);
    }

    void CheckSeparator(QWidget* widget, const Row& row)
    {
        auto* line = static_cast<QFrame*>(widget);
        QString sheet = QString::fromUtf8(SeparatorSheet);
        if (row.noTab)
            sheet.remove(QLatin1Char('\t'));
        EXPECT_EQ(line->styleSheet(), sheet);
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Plain);
        EXPECT_EQ(line->lineWidth(), 0);
    }
};

} // namespace

TEST_F(LeftBarTable, ContinueVideoTypeFilesBatchCropAndScan) { Check(formtest::BarsContinueToScan()); }
TEST_F(LeftBarTable, CameraSettingsShowViewMultiCameraAndSelfie) { Check(formtest::BarsCameraToSelfie()); }
TEST_F(LeftBarTable, Fusion) { Check(formtest::BarsFusion()); }
TEST_F(LeftBarTable, FusionCalibrationMultiFusionVideoAndPlayer) { Check(formtest::BarsMultiFusionToPlayer()); }
TEST_F(LeftBarTable, MeshCalibrationTurntableCutAndHead) { Check(formtest::BarsMeshToTurntableHead()); }
TEST_F(LeftBarTable, Editor) { Check(formtest::BarsEditor()); }
TEST_F(LeftBarTable, OrderAccountProfilesBackVideoShiftAndExit) { Check(formtest::BarsOrderToExit()); }

// What the rows do not show: the properties only some widgets carry.
TEST_F(LeftBarTable, OddPropertiesOfSingleWidgets)
{
    auto* videoType = Find<QLabel>("lblVideoType");
    EXPECT_TRUE(videoType->font().bold());
    EXPECT_EQ(videoType->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    for (const char* hint : {"lblStatic", "lblMotion"}) {
        auto* label = Find<QLabel>(hint);
        EXPECT_EQ(label->font().pointSize(), 7);
        EXPECT_EQ(label->styleSheet(), QStringLiteral("color: rgb(130, 130, 130);"));
        EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const char* frame : {"frame_2", "frame_4"}) {
        EXPECT_EQ(Find<QFrame>(frame)->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(Find<QFrame>(frame)->frameShadow(), QFrame::Raised);
    }
    EXPECT_EQ(Find<QFrame>("frProfiles")->frameShadow(), QFrame::Raised);
    EXPECT_EQ(Find<QFrame>("frProfiles")->layout()->count(), 0);
    EXPECT_EQ(Find<QFrame>("frProfiles")->layout()->objectName(), QStringLiteral("horizontalLayout_26"));
    EXPECT_TRUE(Find("subbarSettings")->testAttribute(Qt::WA_SetLayoutDirection));
    EXPECT_TRUE(Find("barProfiles")->styleSheet().isEmpty());
    EXPECT_EQ(Find<QLabel>("lblStatic")->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
}
