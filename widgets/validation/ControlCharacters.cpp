#include "widgets/validation/ControlCharacters.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace fieldvalidation {
namespace {

enum class Kind
{
    Text,
    // Tab, line feed, carriage return, vertical tab, form feed.
    Blank,
    Other,
};

Kind KindOf(QChar c, TextLines lines)
{
    if (c.category() != QChar::Other_Control)
        return Kind::Text;
    if (lines == TextLines::Multiple && (c == QLatin1Char('\n') || c == QLatin1Char('\t')))
        return Kind::Text;
    return c.isSpace() ? Kind::Blank : Kind::Other;
}

// Stores the cleaned text back; answers whether characters were removed.
bool Clean(QWidget* field)
{
    const auto clean = [](const QString& text, TextLines lines, const auto& store) {
        if (!HoldsControlCharacters(text, lines))
            return false;
        store(WithoutControlCharacters(text, lines));
        return CleaningRemovesCharacters(text, lines);
    };
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return clean(line->text(), TextLines::Single, [line](const QString& text) { line->setText(text); });
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return clean(plain->toPlainText(), TextLines::Multiple,
                     [plain](const QString& text) { plain->setPlainText(text); });
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return clean(rich->toPlainText(), TextLines::Multiple, [rich](const QString& text) { rich->setPlainText(text); });
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable())
        return clean(combo->currentText(), TextLines::Single,
                     [combo](const QString& text) { combo->setEditText(text); });
    return false;
}

} // namespace

bool HoldsControlCharacters(const QString& text, TextLines lines)
{
    for (const QChar c : text)
        if (KindOf(c, lines) != Kind::Text)
            return true;
    return false;
}

bool CleaningRemovesCharacters(const QString& text, TextLines lines)
{
    for (const QChar c : text)
        if (KindOf(c, lines) == Kind::Other)
            return true;
    return false;
}

QString WithoutControlCharacters(const QString& text, TextLines lines)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        switch (KindOf(c, lines)) {
        case Kind::Text:
            kept += c;
            break;
        case Kind::Blank:
            kept += QLatin1Char(' ');
            break;
        case Kind::Other:
            break;
        }
    }
    return kept;
}

bool RemoveControlCharacters(const std::vector<QWidget*>& fields, bool quiet)
{
    bool removed = false;
    for (QWidget* field : fields)
        removed = Clean(field) || removed;
    if (removed && !quiet)
        ReportControlCharactersRemoved();
    return removed;
}

void ReportControlCharactersRemoved()
{
    VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#ControlCharactersRemoved")), nullptr);
    ExecMessageBox(&box);
}

} // namespace fieldvalidation
