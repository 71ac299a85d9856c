#include "screens/settings/help/VexaHelp.h"

#include "Sources/Utils/LinksTable/LinksTable.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An escaped link; nothing for an empty address.
QString Link(const QString& target, const QString& text)
{
    if (target.isEmpty())
        return QString();
    return QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

VexaHelp::VexaHelp(QWidget* parent)
    : QDialog(parent)
    , m_help(new QLabel(this))
    , m_close(new QPushButton(QCoreApplication::translate("VexaHelp", "Close"), this))
{
    setObjectName(QStringLiteral("VexaHelp"));
    setWindowTitle(QCoreApplication::translate("VexaHelp", "Help"));
    m_help->setObjectName(QStringLiteral("lblHelp"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    LinksTable* links = LinksTable::Instance();
    const QString mail = links->Help();
    m_help->setTextFormat(Qt::RichText);
    m_help->setOpenExternalLinks(true);
    m_help->setText(Link(mail.isEmpty() ? QString() : QStringLiteral("mailto:") + mail, mail)
                    + Link(links->Website(), links->Website()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_help);
    layout->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

VexaHelp::~VexaHelp() = default;
