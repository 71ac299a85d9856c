/*
 * Builds the splash as one column: an empty top frame, a centre frame with the logo button, a text
 * label and an empty bottom frame. setupUi creates and names the widgets, then calls retranslateUi
 * for the texts, which therefore can't run before the button and the label exist.
 */
#include "screens/mainwindow/splash/SloganForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// The fixed vertical policy stops the layout from stretching the frame, and the minimum height
// gives an empty frame its size, as its own hint is next to nothing.
QFrame* MakeFixedHeightFrame(QWidget* parent, const char* name, int minimumHeight)
{
    QFrame* frame = MakeFrame(parent, name);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frame->setMinimumHeight(minimumHeight);
    return frame;
}

} // namespace

void SloganForm::setupUi(QWidget* slogan)
{
    if (slogan->objectName().isEmpty())
        slogan->setObjectName(QStringLiteral("VexaSlogan"));
    // Of the 207 pixels in height the two outer frames take 70 and 74, which leaves 63 for the
    // logo and the label, as margins and spacing are 0.
    slogan->resize(400, 207);
    slogan->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    verticalLayout = new QVBoxLayout(slogan);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    topFrame = MakeFixedHeightFrame(slogan, "topFrame", 70);
    verticalLayout->addWidget(topFrame);

    centerFrame = MakeFrame(slogan, "centerFrame");
    horizontalLayout = new QHBoxLayout(centerFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    logoBtn = new QPushButton(centerFrame);
    logoBtn->setObjectName(QStringLiteral("logoBtn"));
    logoBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    logoBtn->setEnabled(true);
    logoBtn->setFlat(true);
    QIcon wordmark;
    wordmark.addFile(QStringLiteral(":/Revidovuz/icons/orbiquant_logo.svg"), QSize(), QIcon::Normal, QIcon::Off);
    logoBtn->setIcon(wordmark);
    logoBtn->setIconSize(QSize(174, 26));
    horizontalLayout->addWidget(logoBtn);
    verticalLayout->addWidget(centerFrame);

    label = new QLabel(slogan);
    label->setObjectName(QStringLiteral("label"));
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    label->setFrameShape(QFrame::NoFrame);
    label->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    verticalLayout->addWidget(label);

    bottomFrame = MakeFixedHeightFrame(slogan, "bottomFrame", 74);
    verticalLayout->addWidget(bottomFrame);

    retranslateUi(slogan);
    // Matches slots to children by object name, so it has to follow the naming above.
    QMetaObject::connectSlotsByName(slogan);
}

void SloganForm::retranslateUi(QWidget* slogan)
{
    slogan->setWindowTitle(QString());
    logoBtn->setText(QString());
    // The context is a fixed string, so the lookup does not change when the caller has given the
    // widget another name.
    label->setText(QCoreApplication::translate("VexaSlogan", "3D scanning and product imaging studio"));
}
