#include "viewmodes/dialogs/ShowLogoInLabel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <vector>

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
    // The label's width is known only after the layouts above it have run.
    // They run here, from the window down, rather than in an event pass: a
    // language change shows the logo inside whatever event brought it, and
    // an event pass would run, within that, whatever else waits in the queue.
    std::vector<QLayout*> layouts;
    for (QWidget* widget = label->parentWidget(); widget; widget = widget->parentWidget())
        if (QLayout* layout = widget->layout())
            layouts.push_back(layout);
    for (auto it = layouts.rbegin(); it != layouts.rend(); ++it)
        (*it)->activate();
    if (neighbour) {
        QMargins margins = neighbour->contentsMargins();
        margins.setLeft(label->width());
        neighbour->setContentsMargins(margins);
    }
}
