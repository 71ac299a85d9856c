#include "GUI/ui/FormStyleSheets.h"
#include "tests/GUI/ui/FormFixture.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using formtest::FormTest;

namespace {

// The opaque colour most of the picture an icon gives for a mode and state is
// drawn in; the form's pictures differ by variant colour only.
QColor IconColour(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    const QImage image = icon.pixmap(QSize(128, 128), mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    return best > 0 ? QColor(most) : QColor();
}

struct PanelWidgets
{
    QFrame* frame;
    QToolButton* icon;
    QPushButton* title;
    QPushButton* hint;
};

} // namespace

TEST_F(FormTest, HomePageColumnAndTitleLine)
{
    EXPECT_EQ(form.pagePreview->styleSheet(), QStringLiteral("background-color: white;"));
    EXPECT_EQ(form.pagePreview->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QBoxLayout* column = form.verticalLayout_54;
    ASSERT_EQ(column->count(), 6);
    EXPECT_TRUE(column->itemAt(0)->spacerItem());
    EXPECT_EQ(column->itemAt(1)->widget(), form.mainIcon_2);
    EXPECT_EQ(column->itemAt(2)->widget(), form.frame_7);
    EXPECT_EQ(column->itemAt(3)->widget(), form.widgetTitle);
    EXPECT_EQ(column->itemAt(4)->widget(), form.navigation);
    EXPECT_TRUE(column->itemAt(5)->spacerItem());
    EXPECT_EQ(form.verticalLayout_44->contentsMargins(), QMargins(0, 50, 0, 30));
    EXPECT_EQ(form.mainIcon->parentWidget(), form.frame_7);

    EXPECT_EQ(form.horizontalLayout_25->contentsMargins(), QMargins(100, 10, 100, 10));
    EXPECT_EQ(form.horizontalLayout_25->spacing(), 20);
    ASSERT_EQ(form.horizontalLayout_25->count(), 3);
    EXPECT_EQ(form.horizontalLayout_25->itemAt(1)->widget(), form.title);
    EXPECT_EQ(form.horizontalLayout_25->itemAt(1)->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_TRUE(form.title->font().bold());
    EXPECT_EQ(form.title->text(), QStringLiteral("Please select 3D digitizing mode"));
    for (QFrame* rule : {form.frame_5, form.frame_6}) {
        EXPECT_EQ(rule->frameShape(), QFrame::HLine);
        EXPECT_EQ(rule->lineWidth(), 2);
        EXPECT_EQ(rule->styleSheet(), QStringLiteral("color: rgb(22, 113, 184);"));
        EXPECT_EQ(rule->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    EXPECT_EQ(form.navigation->styleSheet(), QString::fromUtf8(HomePanelStyleSheet));
    EXPECT_EQ(form.navigation->styleSheet().size(), 393);
}

// The rules widen with the window, the title keeps its text width, and the
// column of panels stays centred.
TEST_F(FormTest, HomePageKeepsTitleAndPanelsCentredAsTheWindowGrows)
{
    form.stackedWidget->setCurrentIndex(0);
    for (int width : {1268, 1900}) {
        window->resize(width, 1000);
        window->show();
        QCoreApplication::processEvents();
        form.horizontalLayout_25->activate();
        form.horizontalLayout_24->activate();
        EXPECT_EQ(form.frame_5->x(), 100);
        EXPECT_EQ(form.title->x(), form.frame_5->geometry().right() + 1 + 20);
        EXPECT_EQ(form.frame_6->x(), form.title->geometry().right() + 1 + 20);
        EXPECT_EQ(form.frame_6->geometry().right() + 1 + 100, form.widgetTitle->width());
        EXPECT_EQ(form.title->width(), form.title->sizeHint().width());
        const int left = form.frame3dview->x();
        const int right = form.navigation->width() - form.frame3dview->geometry().right() - 1;
        EXPECT_LE(std::abs(left - right), 1) << width;
    }
}

TEST_F(FormTest, HomePanelsLeadToTheirModeFromEachWidget)
{
    const PanelWidgets panels[] = {
        {form.frame3dview, form.btn3dView, form.pushBtn3dView, form.pushBtn3dViewHint},
        {form.frame3dmodel, form.btn3dModel, form.pushBtn3dModel, form.pushBtn3dModelHint},
        {form.frame3dlook, form.btn3dLook, form.pushBtn3dLook, form.pushBtn3dLookHint},
    };
    const char* const titles[] = {"3D View", "3D Model", "3Z Orov"};
    ASSERT_EQ(form.verticalLayout_53->count(), 3);
    window->show();
    for (int i = 0; i < 3; ++i) {
        const PanelWidgets& panel = panels[i];
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(form.verticalLayout_53->itemAt(i)->widget(), panel.frame);
        EXPECT_EQ(panel.icon->iconSize(), QSize(128, 128));
        EXPECT_EQ(panel.icon->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(panel.icon->autoRaise());
        EXPECT_TRUE(panel.icon->text().isEmpty());
        EXPECT_EQ(panel.title->text(), QString::fromUtf8(titles[i]));
        EXPECT_TRUE(panel.hint->styleSheet().contains(QStringLiteral("padding: 0.5em")));
        auto* row = qobject_cast<QBoxLayout*>(panel.frame->layout());
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->count(), 2);
        EXPECT_EQ(row->itemAt(0)->widget(), panel.icon);
        QLayout* texts = row->itemAt(1)->layout();
        ASSERT_NE(texts, nullptr);
        ASSERT_EQ(texts->count(), 4);
        EXPECT_TRUE(texts->itemAt(0)->spacerItem());
        EXPECT_EQ(texts->itemAt(1)->widget(), panel.title);
        EXPECT_EQ(texts->itemAt(2)->widget(), panel.hint);
        EXPECT_TRUE(texts->itemAt(3)->spacerItem());

        // Normal in both states, _locked when disabled, _selected when active or selected.
        const QIcon icon = panel.icon->icon();
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            EXPECT_EQ(IconColour(icon, QIcon::Normal, state), QColor(22, 113, 184));
            EXPECT_EQ(IconColour(icon, QIcon::Disabled, state), QColor(128, 128, 128));
            EXPECT_EQ(IconColour(icon, QIcon::Active, state), QColor(255, 106, 106));
            EXPECT_EQ(IconColour(icon, QIcon::Selected, state), QColor(255, 106, 106));
        }

        // Any of the three widgets reports a click; none does while the panel is off.
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(panel.icon),
                                        static_cast<QAbstractButton*>(panel.title),
                                        static_cast<QAbstractButton*>(panel.hint)}) {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::mouseClick(button, Qt::LeftButton);
            panel.frame->setEnabled(false);
            QTest::mouseClick(button, Qt::LeftButton);
            panel.frame->setEnabled(true);
            EXPECT_EQ(clicked.count(), 1) << button->objectName().toStdString();
        }
    }
    EXPECT_TRUE(form.pushBtn3dModelHint->text().contains(QString::fromUtf8("Intel\u00ae RealSense\u2122")));
    EXPECT_TRUE(form.pushBtn3dViewHint->text().contains(QStringLiteral("your \nphoto camera")));
}
