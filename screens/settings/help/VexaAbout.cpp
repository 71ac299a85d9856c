#include "screens/settings/help/VexaAbout.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/WidgetSizing.h"

#include <QCoreApplication>
#include <QDate>
#include <QIcon>
#include <QPushButton>
#include <QTextBrowser>

VexaAbout::VexaAbout(const QString& version)
    : IVexaDialogWidget(nullptr, DefaultDialogFlags)
    , m_version(version)
{
    m_ui.setupUi(this);
    SetContent(m_ui.MainWidget);
    Init();
    connect(m_ui.btnOk, &QPushButton::clicked, this, &VexaAbout::accept);
}

void VexaAbout::Init()
{
    m_ui.btnOk->setText(TranslatorButton::Tr(QStringLiteral("ok")));
    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
    setWindowTitle(QCoreApplication::translate("VexaAbout", "About"));
    const QString website = LinksTable::Instance()->Website();
    QString html = QStringLiteral("<p><b>%1</b></p><p>v[%2]</p><p>%3</p>")
                       .arg(GetApplicationName().toHtmlEscaped(), m_version.toHtmlEscaped(),
                            GetCopyrightText()
                                .replace(QLatin1String("%1"), QString::number(QDate::currentDate().year()))
                                .toHtmlEscaped());
    if (!website.isEmpty())
        html += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(website.toHtmlEscaped(), website.toHtmlEscaped());
    m_ui.textBrowser->setHtml(html);
    ApplyBorderedPanelStyle(m_ui.MainWidget);
}

void VexaAbout::ApplyStyle()
{
    ApplyLargeFontSize(m_ui.textBrowser);
    FitTextEditToDocument(m_ui.textBrowser);
}

void VexaAbout::FitToScreen()
{
    FitTextEditToDocument(m_ui.textBrowser);
    IVexaDialogWidget::FitToScreen();
}
