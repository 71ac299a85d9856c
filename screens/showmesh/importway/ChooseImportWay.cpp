#include "screens/showmesh/importway/ChooseImportWay.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "widgets/dialogs/ChoiceFrame.h"
#include "widgets/dialogs/DialogFlags.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ChooseImportWay", text);
}

} // namespace

ChooseImportWay::ChooseImportWay(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_browseLeft(new QPushButton(Tr("Browse files")))
    , m_browseRight(new QPushButton(Tr("Browse files")))
    , m_cancel(new QPushButton(Tr("Cancel")))
{
    setObjectName(QStringLiteral("ChooseImportWay"));
    setWindowTitle(Tr("Import Files"));
    m_browseLeft->setObjectName(QStringLiteral("btnBrowseLeft"));
    m_browseRight->setObjectName(QStringLiteral("btnBrowseRight"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* main = new QFrame;
    main->setObjectName(QStringLiteral("frMain"));
    auto* layout = new QVBoxLayout(main);
    auto* title = new QLabel(Tr("Import Files"), main);
    title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title);
    auto* choices = new QHBoxLayout;
    choices->addWidget(
        MakeChoiceFrame(main, QStringLiteral("frUpLeft"), Tr("Create a 3D view\n from images"), m_browseLeft));
    choices->addWidget(
        MakeChoiceFrame(main, QStringLiteral("frUpRight"), Tr("Create a 3D view\n from OBJ or STL"), m_browseRight));
    layout->addLayout(choices);
    auto* buttons = new QHBoxLayout;
    auto* description = new QLabel(Tr("#ImportFilesDescription"), main);
    description->setObjectName(QStringLiteral("lblDescription"));
    buttons->addWidget(description, 345);
    buttons->addWidget(m_cancel, 115);
    layout->addLayout(buttons);
    SetContent(main);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browseLeft, &QPushButton::clicked, this, &ChooseImportWay::OnClickImportPhotos);
    connect(m_browseRight, &QPushButton::clicked, this, &ChooseImportWay::OnClickImportMesh);
}

ChooseImportWay::~ChooseImportWay() = default;

void ChooseImportWay::OnClickImportPhotos()
{
    LogHub::LogCString("->> OnClickImportPhotos", false);
    emit SignalImportPhotos();
    accept();
    LogHub::LogCString("<<- OnClickImportPhotos", false);
}

void ChooseImportWay::OnClickImportMesh()
{
    LogHub::LogCString("->> OnClickImportMesh", false);
    emit SignalImportMesh();
    accept();
    LogHub::LogCString("<<- OnClickImportMesh", false);
}
