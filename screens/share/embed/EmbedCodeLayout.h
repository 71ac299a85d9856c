#pragma once

#include <QString>

class QWidget;

// Which layout of the embed code dialog a cloud model gets.
enum class EmbedCodeLayout
{
    Full,
    WithoutZoom,
    Minimal,
};

// By the model list's "uploadType" (without regard to case) and "c_ver":
// simple models of content version 4 and later get every option, older
// simple ones no zoom options, every other kind the minimal set.
EmbedCodeLayout ChooseEmbedCodeLayout(const QString& uploadType, const QString& contentVersion);

// The cloud browser's embed action: loads the reply into a new dialog
// without parent and runs it in the layout until closed. False, with the
// document's reason in `error`, when the reply does not parse; the dialog
// is not shown then.
bool RunEmbedCodeDialog(const QString& reply, EmbedCodeLayout layout, QString& error);
