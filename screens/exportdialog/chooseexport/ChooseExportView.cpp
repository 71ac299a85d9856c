#include "screens/exportdialog/chooseexport/ChooseExportView.h"

#include "widgets/dialogs/ChoiceFrame.h"
#include "widgets/dialogs/DialogFlags.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ChooseExportWay", text);
}

} // namespace

ChooseExportView::ChooseExportView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_browseLeft(new QPushButton(Tr("Export photo")))
    , m_browseRight(new QPushButton(Tr("Export video")))
    , m_cancel(new QPushButton(Tr("Cancel")))
{
    setObjectName(QStringLiteral("ChooseExportWay"));
    setFixedSize(582, 435);
    m_browseLeft->setObjectName(QStringLiteral("btnBrowseLeft"));
    m_browseRight->setObjectName(QStringLiteral("btnBrowseRight"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* main = new QFrame;
    main->setObjectName(QStringLiteral("frMain"));
    auto* layout = new QVBoxLayout(main);
    auto* title = new QLabel(Tr("Export"), main);
    title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title);
    auto* choices = new QHBoxLayout;
    choices->addWidget(MakeChoiceFrame(main, QStringLiteral("frUpLeft"), Tr("#ExportPhotos"), m_browseLeft));
    choices->addWidget(MakeChoiceFrame(main, QStringLiteral("frUpRight"), Tr("#ExportVideos"), m_browseRight));
    layout->addLayout(choices);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    SetContent(main);
    setWindowTitle(Tr("Export"));

    connect(m_browseLeft, &QPushButton::clicked, this, &ChooseExportView::OnClickExportVideos);
    connect(m_browseRight, &QPushButton::clicked, this, &ChooseExportView::OnClickExportPhotos);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ChooseExportView::~ChooseExportView() = default;

void ChooseExportView::OnClickExportPhotos()
{
    emit SignalExportPhotos();
    accept();
}

void ChooseExportView::OnClickExportVideos()
{
    emit SignalExportVideos();
    accept();
}
