#include "screens/arfactory/views/StepOneFormParts.h"

#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QColor>
#include <QIcon>
#include <QPushButton>

namespace steponeform {

QPushButton* Button(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

void SetArrow(QPushButton* button, const char* iconPath, bool rightToLeft)
{
    button->setIcon(QIcon(QLatin1String(iconPath)));
    button->setIconSize(QSize(15, 8));
    if (rightToLeft)
        button->setLayoutDirection(Qt::RightToLeft);
}

QString OrderNoteText()
{
    const QString subject = TranslatorMessage::Tr(QStringLiteral("#ARFactoryRequestMailTheme"));
    const QString address = LinksTable::Instance()->EmailByKey(QStringLiteral("support"));
    // The address is configuration and the subject a catalogue text; they
    // go into the anchor as the mail link expects them.
    const QString link = QStringLiteral("<a href=\"mailto:%1?subject=%2\" style=\"color: %3;\">%1</a>")
                             .arg(address, subject, QColor(25, 25, 25).name());
    // A catalogue text without its place for the link still gets it.
    QString request = TranslatorMessage::Tr(QStringLiteral("#SendYourRequest"));
    request = request.contains(QStringLiteral("%1")) ? request.arg(link) : request + QLatin1Char(' ') + link;
    return TranslatorMessage::Tr(QStringLiteral("#OrderTurnkeyProduction")) + QStringLiteral("<br>") + request;
}

} // namespace steponeform
