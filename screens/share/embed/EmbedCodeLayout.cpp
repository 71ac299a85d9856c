/*
 * Picks one of three dialog layouts from a model's upload type and content version, then loads a
 * reply into the dialog and opens it in the given layout.
 */
#include "screens/share/embed/EmbedCodeLayout.h"

#include "screens/share/embed/VexaEmbedCode.h"

#include <QRegularExpression>

EmbedCodeLayout ChooseEmbedCodeLayout(const QString& uploadType, const QString& contentVersion)
{
    if (uploadType.compare(QLatin1String("simple"), Qt::CaseInsensitive) != 0)
        return EmbedCodeLayout::Minimal;
    // The first number of a version such as "4.2.1"; none counts as 0.
    static const QRegularExpression firstNumber(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = firstNumber.match(contentVersion);
    bool ok = false;
    // "4.2.1" gives 4 and the full layout, "3.9" gives 3 and no zoom. A text without a leading
    // number, or with one too large for 64 bits, leaves ok false and also gets no zoom.
    const qlonglong major = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    return ok && major > 3 ? EmbedCodeLayout::Full : EmbedCodeLayout::WithoutZoom;
}

bool RunEmbedCodeDialog(const QString& reply, EmbedCodeLayout layout, QString& error)
{
    VexaEmbedCode dialog(nullptr);
    if (!dialog.LoadReply(reply)) {
        error = dialog.GetError();
        return false;
    }
    switch (layout) {
    case EmbedCodeLayout::Full: dialog.OpenFull(); break;
    case EmbedCodeLayout::WithoutZoom: dialog.OpenWithoutZoom(); break;
    case EmbedCodeLayout::Minimal: dialog.OpenMinimal(); break;
    }
    return true;
}
