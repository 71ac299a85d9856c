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

namespace {

// Runs of digits compare by value (then by length, so "02" follows "2"),
// everything else through the locale's collation. QCollator's own numeric
// mode is not available without ICU, so the runs are split here.
int NaturalCompare(const QString& a, const QString& b, const QCollator& collator)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit();
        const bool digitB = b.at(j).isDigit();
        int endA = i;
        while (endA < a.size() && a.at(endA).isDigit() == digitA)
            ++endA;
        int endB = j;
        while (endB < b.size() && b.at(endB).isDigit() == digitB)
            ++endB;
        const QStringRef runA = a.midRef(i, endA - i);
        const QStringRef runB = b.midRef(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            int zerosA = 0;
            while (zerosA < runA.size() - 1 && runA.at(zerosA) == QLatin1Char('0'))
                ++zerosA;
            int zerosB = 0;
            while (zerosB < runB.size() - 1 && runB.at(zerosB) == QLatin1Char('0'))
                ++zerosB;
            const QStringRef valueA = runA.mid(zerosA);
            const QStringRef valueB = runB.mid(zerosB);
            order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                   : valueA.compare(valueB);
            if (order == 0)
                order = runA.size() - runB.size();
        } else {
            order = collator.compare(runA.toString(), runB.toString());
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    return (a.size() - i) - (b.size() - j);
}

} // namespace

QStringList FilesSortView::NaturalOrder(QStringList files)
{
    const QCollator collator;
    std::stable_sort(files.begin(), files.end(), [&collator](const QString& a, const QString& b) {
        return NaturalCompare(a, b, collator) < 0;
    });
    return files;
}
