#include "viewmodes/dialogs/ShowLogoInLabel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

void ShowLogoInLabel(QLabel* label, QWidget* neighbour, int height)
{
    if (!label)
        return;
    QPixmap logo(QStringLiteral(":/logo/logo_black_png"));
    if (logo.isNull())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    QPixmap scaled = logo.scaledToHeight(static_cast<int>(height * ratio), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    label->setPixmap(scaled);
    label->show();
    // The label's width is known only after the layout has run.
    QCoreApplication::processEvents();
    if (neighbour) {
        QMargins margins = neighbour->contentsMargins();
        margins.setLeft(label->width());
        neighbour->setContentsMargins(margins);
    }
}
