#include "GUI/ui/FormHelpers.h"

#include "widgets/icons/WidgetIconResources.h"

#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

static void RegisterFormIcons()
{
    Q_INIT_RESOURCE(form_icons);
}

void InitFormResources()
{
    static const bool registered = [] {
        InitWidgetIconResources();
        RegisterFormIcons();
        return true;
    }();
    (void)registered;
}

QIcon FormIcon(const QString& normal)
{
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

QIcon FormThreeStateIcon(const QString& normal, const QString& locked, const QString& selected,
                         IconStates states)
{
    const bool withOn = states == IconStates::OffAndOn;
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(locked, QSize(), QIcon::Disabled, QIcon::Off);
    if (withOn)
        icon.addFile(locked, QSize(), QIcon::Disabled, QIcon::On);
    icon.addFile(selected, QSize(), QIcon::Active, QIcon::Off);
    if (withOn)
        icon.addFile(selected, QSize(), QIcon::Active, QIcon::On);
    icon.addFile(selected, QSize(), QIcon::Selected, QIcon::Off);
    if (withOn)
        icon.addFile(selected, QSize(), QIcon::Selected, QIcon::On);
    return icon;
}

void SetPreferredSizePolicy(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}
