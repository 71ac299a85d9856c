#include "GUI/ui/datafolders/DataFoldersForm.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kResetStyleSheet =
    "QToolButton:disabled{\n"
    "color: rgb(122, 169, 198);\n"
    "}\n"
    "QToolButton:pressed, QToolButton:hover{\n"
    "color: rgb(255, 106, 106);\n"
    "border: none;\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "border: none;\n"
    "}";

const char* const kFieldStyleSheet = "QLineEdit { border: none }";

QFrame* MakeFrame(QWidget* parent, const char* name, QFrame::Shape shape = QFrame::NoFrame)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    if (shape == QFrame::StyledPanel)
        frame->setFrameShadow(QFrame::Plain);
    return frame;
}

template <class Layout>
Layout* MakeLayout(QWidget* owner, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

void SetWeight(QWidget* widget, int weight)
{
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

QLabel* MakeTitle(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    SetWeight(label, 75);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    SetWeight(button, 50);
    return button;
}

QLineEdit* MakeField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setStyleSheet(QString::fromLatin1(kFieldStyleSheet));
    return field;
}

QToolButton* MakeReset(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(QStringLiteral(":/Revidovuz/icons/grey/common/reset.svg")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setStyleSheet(QString::fromLatin1(kResetStyleSheet));
    return button;
}

} // namespace

void DataFoldersForm::setupUi(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaDataFolders"));
    dialog->resize(787, 266);
    dialog->setStyleSheet(QString());

    horizontalLayout_3 = MakeLayout<QHBoxLayout>(dialog, "horizontalLayout_3", 0, 0, 0, 0, 0);
    frMain = MakeFrame(dialog, "frMain");
    frMain->setLineWidth(0);
    verticalLayout_3 = MakeLayout<QVBoxLayout>(frMain, "verticalLayout_3", 0, 0, 0, 0, 0);

    frUp = MakeFrame(frMain, "frUp");
    verticalLayout = MakeLayout<QVBoxLayout>(frUp, "verticalLayout", 10, 30, 30, 30, 30);
    lblVXMFolder = MakeTitle(frUp, "lblVXMFolder");
    verticalLayout->addWidget(lblVXMFolder);

    frame_2 = MakeFrame(frUp, "frame_2");
    horizontalLayout_6 = MakeLayout<QHBoxLayout>(frame_2, "horizontalLayout_6", 20, 0, 0, 0, 0);
    frVXMFolderText = MakeFrame(frame_2, "frVXMFolderText", QFrame::StyledPanel);
    horizontalLayout_2 = MakeLayout<QHBoxLayout>(frVXMFolderText, "horizontalLayout_2", 0, 0, 0, 0, 0);
    txtVXMFolder = MakeField(frVXMFolderText, "txtVXMFolder");
    btnResetVXM = MakeReset(frVXMFolderText, "btnResetVXM");
    horizontalLayout_2->addWidget(txtVXMFolder);
    horizontalLayout_2->addWidget(btnResetVXM);
    btnBrowsVXMFolder = MakeButton(frame_2, "btnBrowsVXMFolder");
    horizontalLayout_6->addWidget(frVXMFolderText);
    horizontalLayout_6->addWidget(btnBrowsVXMFolder);
    verticalLayout->addWidget(frame_2);

    lblCacheFolder = MakeTitle(frUp, "lblCacheFolder");
    verticalLayout->addWidget(lblCacheFolder);

    frame = MakeFrame(frUp, "frame");
    frame->setMinimumSize(68, 0);
    horizontalLayout_4 = MakeLayout<QHBoxLayout>(frame, "horizontalLayout_4", 20, 0, 0, 0, 0);
    frCacheFolderText = MakeFrame(frame, "frCacheFolderText", QFrame::StyledPanel);
    horizontalLayout = MakeLayout<QHBoxLayout>(frCacheFolderText, "horizontalLayout", 0, 0, 0, 0, 0);
    txtCacheFolder = MakeField(frCacheFolderText, "txtCacheFolder");
    txtCacheFolder->setFrame(false);
    btnResetCache = MakeReset(frCacheFolderText, "btnResetCache");
    horizontalLayout->addWidget(txtCacheFolder);
    horizontalLayout->addWidget(btnResetCache);
    btnBrowseCacheFolder = MakeButton(frame, "btnBrowseCacheFolder");
    horizontalLayout_4->addWidget(frCacheFolderText);
    horizontalLayout_4->addWidget(btnBrowseCacheFolder);
    verticalLayout->addWidget(frame);
    verticalLayout_3->addWidget(frUp);

    frButtons = MakeFrame(frMain, "frButtons");
    horizontalLayout_5 = MakeLayout<QHBoxLayout>(frButtons, "horizontalLayout_5", 20, 30, 25, 30, 25);
    horizontalLayout_5->addItem(new QSpacerItem(450, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnOk = MakeButton(frButtons, "btnOk");
    btnCancel = MakeButton(frButtons, "btnCancel");
    horizontalLayout_5->addWidget(btnOk);
    horizontalLayout_5->addWidget(btnCancel);
    horizontalLayout_5->setStretch(0, 60);
    horizontalLayout_5->setStretch(1, 20);
    horizontalLayout_5->setStretch(2, 20);
    verticalLayout_3->addWidget(frButtons);

    horizontalLayout_3->addWidget(frMain);
    retranslateUi(dialog);
}

void DataFoldersForm::retranslateUi(QWidget* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("VexaDataFolders", text); };
    dialog->setWindowTitle(tr("Data folders"));
    lblVXMFolder->setText(tr("VXM folder"));
    btnResetVXM->setText(tr("Restore"));
    btnBrowsVXMFolder->setText(tr("Browse..."));
    lblCacheFolder->setText(tr("Cache folder"));
    btnResetCache->setText(tr("Restore"));
    btnBrowseCacheFolder->setText(tr("Browse..."));
    btnOk->setText(tr("Ok"));
    btnCancel->setText(tr("Cancel"));
}
