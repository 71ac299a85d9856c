#include "screens/sku/SkuQuestions.h"

#include "screens/sku/VexaEditSKU.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/MessageBoxForm.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/validation/ControlCharacters.h"
#include "widgets/validation/FieldRules.h"

#include <QRegularExpression>
#include <QTextBrowser>

namespace {

// A record without an account id or a token stands for no user: that is
// what a failed token look-up leaves.
bool HasUser(const SharedUserInfo& user)
{
    return user && !(user->id.isEmpty() && user->jwt.isEmpty());
}

// The question is markup this program assembled from escaped parts (as a
// LinkMessageBox's text): its line breaks and link show as such, where the
// box would show a finished text literally.
void ShowQuestionMarkup(const BasicStyledMessageBox& box, const QString& question)
{
    box.Form().textBrowser->setHtml(question);
}

} // namespace

bool ValidateSku(const QString& sku, bool silent)
{
    if (sku.isEmpty())
        return true;
    const auto limits = fieldvalidation::GetFieldLengthLimits(fieldvalidation::Sku);
    // Spaces, as the dialog's hint says: a tab or a line break shows as a
    // gap and would be stored as something else than the user saw.
    const QRegularExpression rule(
        QStringLiteral("^[a-zA-Z0-9._\\- ]{%1,%2}$").arg(limits.first).arg(limits.second));
    if (!fieldvalidation::HoldsControlCharacters(sku) && rule.match(sku).hasMatch())
        return true;
    if (!silent) {
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#SKUWrongFormat")).arg(limits.second));
        ExecMessageBox(&box);
    }
    return false;
}

QString AskSku(const QString& current, bool skipMode)
{
    QString shown = current;
    for (;;) {
        VexaEditSKU dialog(nullptr, skipMode);
        dialog.SetSku(shown);
        if (dialog.exec() != QDialog::Accepted)
            return current;
        // What was pasted is cleaned as every form cleans its texts; when
        // that takes characters out, the user is told and sees the rest.
        if (fieldvalidation::RemoveControlCharacters({dialog.SkuLine()}, false)) {
            shown = dialog.GetSku();
            continue;
        }
        shown = current;
        const QString entered = dialog.GetSku().trimmed();
        if (ValidateSku(entered, false))
            return entered;
    }
}

QString BuildOverrideQuestion(const QString& modelId, const QString& sku, const SharedUserInfo& user)
{
    // The address of the configured web site with the account's alias and
    // the model: the link percent-encodes the parts from the cloud, and the
    // whole address is escaped for the message's markup.
    // Without a page (no owner named) the model is named by its id, as text.
    const QString link = user ? user->MakeModelLink(modelId) : QString();
    const QString linkText =
        TranslatorMessage::Tr(QStringLiteral("#ModelLink")).arg(LinkMarkup::Escape(link.isEmpty() ? modelId : link));
    return TranslatorMessage::Tr(QStringLiteral("#OverrideModelQuestion")).arg(LinkMarkup::Escape(sku), linkText);
}

bool AskOverrideModel(const QString& modelId, const QString& sku, const SharedUserInfo& user)
{
    if (!HasUser(user))
        return false;
    const QString question = BuildOverrideQuestion(modelId, sku, user);
    VexaMessageBoxYesNo box(QString(), question);
    ShowQuestionMarkup(box, question);
    return ExecMessageBox(&box) == 1;
}

int AskSkuConflict(const QString& modelId, QString& sku, const SharedUserInfo& user)
{
    if (!HasUser(user))
        return sku::ConflictNoAnswer;
    const QString question = BuildOverrideQuestion(modelId, sku, user);
    VexaMessageBoxCustomButtons box(QString(), question, QStringLiteral("Overwrite"), QStringLiteral("Rename SKU"),
                                    QStringLiteral("Skip"));
    ShowQuestionMarkup(box, question);
    switch (ExecMessageBoxButton(&box)) {
    case MessageBoxFirstButton:
        return sku::ConflictOverwrite;
    case MessageBoxThirdButton:
        return sku::ConflictSkip;
    case MessageBoxSecondButton:
        sku = AskSku(sku, false);
        return sku::ConflictRenamed;
    default:
        return sku::ConflictNoAnswer;
    }
}
