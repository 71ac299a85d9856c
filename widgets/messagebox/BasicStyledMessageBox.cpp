#include "widgets/messagebox/BasicStyledMessageBox.h"

#include "widgets/messagebox/MessageBoxObservers.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/WidgetSizing.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QThread>

namespace {

// Only translations from the program's own catalogue may carry markup: a
// text without an entry comes back unchanged and may come from outside.
bool IsCatalogueText(const QString& key, const QString& translated)
{
    return key.startsWith(QLatin1Char('#')) && translated != key;
}

} // namespace

BasicStyledMessageBox::BasicStyledMessageBox(QString title, QString textKey, QWidget* parent)
    : IMessageBox(parent)
    , m_title(title.isEmpty() ? GetApplicationName() : std::move(title))
    , m_text(TranslatorMessage::Tr(textKey))
    , m_richText(IsCatalogueText(textKey, m_text))
{
    if (!BelongsToGuiThread())
        LogHub::Log(QStringLiteral("Message box built outside the GUI thread; it will not be shown: ") + m_text,
                    false);
    m_form.Setup(this);
    SetContent(m_form.MainWidget);
    BasicStyledMessageBox::SetupButtons();
    BasicStyledMessageBox::ConnectButtons();
}

BasicStyledMessageBox::~BasicStyledMessageBox() = default;

bool BasicStyledMessageBox::BelongsToGuiThread() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && thread() == application->thread();
}

void BasicStyledMessageBox::ApplyStyle()
{
    AppendStyleSheet(m_form.textBrowser, QStringLiteral("QTextBrowser{font-size: %1px; border: none;}").arg(20));
    ApplyBorderedPanelStyle(m_form.MainWidget);
    ApplyButtonStyle(m_form.btnOk, ButtonStyleBlack);
    ApplyButtonStyle(m_form.btnCancel, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_form.btnCancel2, ButtonStyleWhiteBordered);
}

void BasicStyledMessageBox::FitToScreen()
{
    const SizesParams& sizes = Settings::Sizes();
    FitTextEditHeight(m_form.textBrowser, sizes.MessageBoxMinHeight, sizes.MessageBoxMaxHeight);
    IVexaDialogWidget::FitToScreen();
}

void BasicStyledMessageBox::SetupButtons()
{
    m_form.btnOk->setText(TranslatorButton::Tr(QStringLiteral("ok")));
    m_form.btnCancel->hide();
    m_form.btnCancel2->hide();
    m_form.txtEdit->hide();
    m_form.textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form.txtEdit->setFocus(Qt::OtherFocusReason);
    m_form.chBox->hide();
    setWindowTitle(m_title);
    ShowText();
}

void BasicStyledMessageBox::ConnectButtons()
{
    connect(m_form.btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &BasicStyledMessageBox::SignalSetTitle, this, &BasicStyledMessageBox::SetTitleImpl);
    connect(this, &BasicStyledMessageBox::SignalSetText, this, &BasicStyledMessageBox::SetTextImpl);
    // The caller's result variable travels by reference: a blocking queued
    // call passes the caller's own argument, and the caller waits until the
    // box's thread has written it.
    connect(this, &BasicStyledMessageBox::SignalShow, this, &BasicStyledMessageBox::Exec,
            Qt::BlockingQueuedConnection);
}

void BasicStyledMessageBox::ShowText()
{
    const SizesParams& sizes = Settings::Sizes();
    const QSize size(sizes.MessageBoxWidth, sizes.MessageBoxMinHeight);
    m_form.textBrowser->setMinimumSize(size);
    m_form.textBrowser->setMaximumSize(size);
    if (m_richText)
        m_form.textBrowser->setText(m_text);
    else
        m_form.textBrowser->setPlainText(m_text);
}

void BasicStyledMessageBox::Exec(int& result)
{
    m_buttonCode = MessageBoxCancel;
    show();
    AnnounceMessageBox(m_form.btnOk, m_form.btnCancel, m_text);
    result = exec();
}

void BasicStyledMessageBox::SetTitleImpl(QString title)
{
    m_title = std::move(title);
    setWindowTitle(m_title);
}

void BasicStyledMessageBox::SetTextImpl(QString text)
{
    m_text = std::move(text);
    m_richText = false;
    ShowText();
}
