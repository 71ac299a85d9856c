#include "screens/cloud/upload/UploadDialogView.h"

#include "screens/account/tokens/UserTokensView.h"
#include "widgets/choosers/ComboBoxAccess.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

UploadDialogView::UploadDialogView(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UploadDialog"));
    setWindowTitle(tr("Upload to cloud"));
    setModal(true);

    m_tokens = new UserTokensView(this);
    m_name = Named(new QLineEdit(this), "name");
    m_sku = Named(new QLineEdit(this), "sku");
    m_description = Named(new QPlainTextEdit(this), "description");
    m_description->setFixedHeight(80);
    m_tags = Named(new QLineEdit(this), "tags");
    m_color = Named(new QLineEdit(this), "backgroundColor");
    m_access = Named(new ComboBoxAccess(this), "access");
    m_zoom = Named(new QCheckBox(tr("Zoom"), this), "zoom");
    m_hdZoom = Named(new QCheckBox(tr("HD zoom"), this), "hdZoom");
    m_ar = Named(new QCheckBox(tr("AR"), this), "ar");

    auto* form = new QFormLayout;
    form->addRow(tr("Account"), m_tokens);
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("SKU"), m_sku);
    form->addRow(tr("Description"), m_description);
    form->addRow(tr("Tags"), m_tags);
    form->addRow(tr("Background"), m_color);
    form->addRow(tr("Listing type"), m_access);
    form->addRow(QString(), m_zoom);
    form->addRow(QString(), m_hdZoom);
    form->addRow(QString(), m_ar);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Upload"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("upload"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
}

QStringList UploadDialogView::Tags() const
{
    QStringList tags;
    for (const QString& tag : m_tags->text().split(QLatin1Char(','))) {
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty())
            tags << trimmed;
    }
    return tags;
}

void UploadDialogView::SetTags(const QStringList& tags)
{
    m_tags->setText(tags.join(QStringLiteral(", ")));
}
