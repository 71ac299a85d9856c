/*
 * Asks for a preset name in a modal dialog, again and again until the length is acceptable or the
 * user leaves. The dialog itself judges nothing: its buttons go straight to accept and reject, and
 * AskPresetName tests the result and shows the error box. SetDefaultTitle later writes the
 * translated texts over those that BuildForm gave the widgets.
 */
#include "screens/naming/PresetNameView.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

PresetNameView::PresetNameView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("PresetNameDialog"));
    resize(290, 171);
    BuildForm();
    // The layout sits directly on the dialog, so the dialog is its own content.
    SetContent(this);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PresetNameView::BuildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_frControls = new QFrame(this);
    m_frControls->setObjectName(QStringLiteral("frControls"));
    auto* controls = new QVBoxLayout(m_frControls);
    controls->setContentsMargins(30, 30, 30, 30);
    controls->setSpacing(15);
    m_lblPresetName = new QLabel(QStringLiteral("#EnterProfileName"), m_frControls);
    m_lblPresetName->setObjectName(QStringLiteral("lblPresetName"));
    m_lblPresetName->setWordWrap(true);
    m_txtPresetName = new QLineEdit(m_frControls);
    m_txtPresetName->setObjectName(QStringLiteral("txtPresetName"));
    controls->addWidget(m_lblPresetName);
    controls->addWidget(m_txtPresetName);
    outer->addWidget(m_frControls, 136);

    m_frButtons = new QFrame(this);
    m_frButtons->setObjectName(QStringLiteral("frButtons"));
    m_frButtons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setContentsMargins(30, 20, 30, 20);
    buttons->setSpacing(20);
    m_btnOk = new QPushButton(QStringLiteral("Ok"), m_frButtons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), m_frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    // Index 0 is the spacer: it gets more than half of the shares (50 of 90), and the two buttons
    // get equal ones.
    buttons->setStretch(0, 50);
    buttons->setStretch(1, 20);
    buttons->setStretch(2, 20);
    // The stretches 136 and 84 add up to the preferred height of 220.
    outer->addWidget(m_frButtons, 84);
}

void PresetNameView::SetDefaultTitle()
{
    IVexaDialogWidget::SetDefaultTitle();
    m_lblPresetName->setText(TranslatorMessage::Tr(QStringLiteral("#EnterProfileName")));
    m_btnOk->setText(TranslatorButton::Tr(QStringLiteral("ok")));
    m_btnCancel->setText(TranslatorButton::Tr(QStringLiteral("cancel")));
    SetPreferredSize(QSize(582, 220));
}

void PresetNameView::ApplyStyle()
{
    ApplyTextColorBold(m_lblPresetName, QColor(25, 25, 25), true);
    ApplyWhitePanelStyle(m_frControls);
    ApplyLightPanelStyle(m_frButtons);
    ApplyButtonStyle(m_btnOk, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyLineEditPadding(this);
    // Comes after the styles, since these can change the room the widgets need.
    FitToScreen();
}

void PresetNameView::SetName(const QString& name)
{
    m_txtPresetName->setText(name);
}

QString PresetNameView::GetName() const
{
    return m_txtPresetName->text();
}

// The length counts UTF-16 units: 32 pass, 33 bring the error box and another round, and a
// character outside the basic plane counts as two. Spaces are not trimmed, so a single space is a
// valid name.
std::pair<QString, bool> AskPresetName(const QString& current)
{
    QString name = current;
    for (;;) {
        // Each round has a new dialog, filled with the name last typed, so a refused name can be
        // corrected instead of typed again.
        PresetNameView view;
        view.SetName(name);
        if (view.exec() != QDialog::Accepted) {
            // Leaving gives an empty name and false even when the caller passed a current name, so
            // the caller must not take the result as "unchanged".
            name.clear();
            break;
        }
        name = view.GetName();
        if (!name.isEmpty() && name.length() <= kMaxPresetNameLength)
            break;
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#WrongProfileName")));
        ExecMessageBox(&box);
    }
    return {name, !name.isEmpty()};
}
