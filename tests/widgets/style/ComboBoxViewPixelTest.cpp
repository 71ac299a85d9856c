#include "widgets/style/StyleSheets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Colour at the middle of the current row of the box's open popup.
QColor CurrentRowColour(const QString& sheet)
{
    QWidget window;
    window.setStyleSheet(sheet);
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QComboBox;
    layout->addWidget(box);
    box->addItems({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    box->setCurrentIndex(1);
    window.show();
    box->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = box->view();
    const QRect row = view->visualRect(view->model()->index(1, 0));
    const QImage image = view->viewport()->grab().toImage();
    // Right of the text, inside the row (the row may reach past the
    // viewport before the popup's layout settles).
    const QColor colour = image.pixelColor(image.width() - 4, row.center().y());
    box->hidePopup();
    return colour;
}

TEST(ComboBoxViewStyleSheet, SelectsThePopupListOfTheBox)
{
    EXPECT_EQ(CurrentRowColour(ComboBoxViewStyleSheet()), QColor(68, 68, 68));
}

// Written as a sub-control of the box, the same rule selects nothing: the
// popup keeps the style's own highlight.
TEST(ComboBoxViewStyleSheet, SubControlFormWouldHaveNoEffect)
{
    const QString subControlForm = QStringLiteral(
        "QComboBox::QAbstractItemView{background-color: transparent; selection-background-color: rgb(68, 68, 68);}");
    EXPECT_NE(CurrentRowColour(subControlForm), QColor(68, 68, 68));
    EXPECT_EQ(CurrentRowColour(subControlForm), CurrentRowColour(QString()));
}

} // namespace
