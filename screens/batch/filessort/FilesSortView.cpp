#include "screens/batch/filessort/FilesSortView.h"

#include "Sources/Utils/FileDialogs/FileDialogs.h"

#include <QCollator>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

FilesSortView::FilesSortView(QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_continue(new QPushButton(QCoreApplication::translate("FilesSortView", "Continue"), this))
    , m_cancel(new QPushButton(QCoreApplication::translate("FilesSortView", "Cancel"), this))
{
    setObjectName(QStringLiteral("FilesSortView"));
    m_list->setObjectName(QStringLiteral("lstFiles"));
    m_continue->setObjectName(QStringLiteral("btnImport"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_continue);
    layout->addLayout(buttons);
    connect(m_continue, &QPushButton::clicked, this, &FilesSortView::SignalContinue);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
}

FilesSortView::~FilesSortView() = default;

void FilesSortView::SetFiles(const QStringList& files)
{
    m_list->clear();
    m_list->addItems(files);
}

QStringList FilesSortView::Files() const
{
    QStringList files;
    for (int row = 0; row < m_list->count(); ++row)
        files.append(m_list->item(row)->text());
    return files;
}

QStringList FilesSortView::ChooseFiles(QWidget* parent, const QString& title, const FileDialogs::FileTypeList& types)
{
    return FileDialogs::GetOpenFileNames(parent, title, types, QString());
}

QStringList FilesSortView::NaturalOrder(QStringList files)
{
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(files.begin(), files.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return files;
}
