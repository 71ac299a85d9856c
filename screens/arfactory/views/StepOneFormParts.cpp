/*
 * Small builders and helpers for forms laid out in code, plus the rich text of the mail note. The
 * builders set the object name, which SetOwnBackground later needs for its selector.
 */
#include "screens/arfactory/views/StepOneFormParts.h"

#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace steponeform {

QPushButton* Button(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // In a dialog, an auto-default button can be pressed by Enter from another field; this turns
    // that off.
    button->setAutoDefault(false);
    return button;
}

QFrame* Frame(const char* objectName)
{
    auto* frame = new QFrame();
    frame->setObjectName(QLatin1String(objectName));
    return frame;
}

QLabel* Label(const char* objectName, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

// The widget needs its object name first, since the rule selects by it: for frImportExport and
// QColor(232, 233, 233) the sheet gains "#frImportExport{background-color: #e8e9e9;}". The rule is
// appended, so the existing sheet stays.
void SetOwnBackground(QWidget* widget, const QColor& colour)
{
    widget->setAttribute(Qt::WA_StyledBackground, true);
    widget->setStyleSheet(widget->styleSheet() + QStringLiteral("#%1{background-color: %2;}")
                                                     .arg(widget->objectName(), colour.name()));
}

void SetArrow(QPushButton* button, const char* iconPath, bool rightToLeft)
{
    button->setIcon(QIcon(QLatin1String(iconPath)));
    button->setIconSize(QSize(15, 8));
    // False leaves the direction as it was rather than setting it back.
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
    // For example, "Write to %1" receives the link in place of %1, while "Write to us" is followed
    // by a space and the link.
    request = request.contains(QStringLiteral("%1")) ? request.arg(link) : request + QLatin1Char(' ') + link;
    return TranslatorMessage::Tr(QStringLiteral("#OrderTurnkeyProduction")) + QStringLiteral("<br>") + request;
}

} // namespace steponeform
