#include "viewmodes/dialogs/ScreenPage.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QWidget* MakeScreenPage(const QString& screenName)
{
    auto* page = new QWidget;
    page->setObjectName(screenName);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(screenName, page);
    title->setObjectName(QStringLiteral("screenName"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    return page;
}
