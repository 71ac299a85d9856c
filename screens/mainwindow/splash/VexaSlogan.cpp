#include "screens/mainwindow/splash/VexaSlogan.h"

#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/Languages/ProductTexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget* MakeSplashWidget()
{
    auto* widget = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    widget->setObjectName(QStringLiteral("VexaSlogan"));
    widget->setStyleSheet(QStringLiteral("#VexaSlogan { background-color: #202020; }"
                                         "QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(48, 36, 48, 36);
    auto* name = new QLabel(GetApplicationName(), widget);
    QFont font = name->font();
    font.setPixelSize(28);
    font.setBold(true);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(GetVersionText().arg(AppVersion::String()), widget);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(version);
    widget->adjustSize();
    return widget;
}

} // namespace

VexaSlogan& VexaSlogan::Instance()
{
    static VexaSlogan holder;
    return holder;
}

void CreateSplash()
{
    VexaSlogan& holder = VexaSlogan::Instance();
    delete holder.m_widget.data();
    holder.m_widget = MakeSplashWidget();
}

void ShowSplash()
{
    VexaSlogan& holder = VexaSlogan::Instance();
    if (QWidget* widget = holder.m_widget.data()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = widget->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            widget->move(frame.topLeft());
        }
        widget->show();
    }
    holder.m_shown = true;
}

void HideSplash()
{
    VexaSlogan& holder = VexaSlogan::Instance();
    if (QWidget* widget = holder.m_widget.data())
        widget->hide();
    holder.m_shown = false;
}

bool IsSplashShown()
{
    return VexaSlogan::Instance().IsShown();
}

void DestroySplash()
{
    VexaSlogan& holder = VexaSlogan::Instance();
    delete holder.m_widget.data();
    holder.m_widget = nullptr;
}
