/*
 * Builds a stand-alone widget tree whose object names let code find its parts with findChild,
 * while tests reach the frames through public pointers. The constructor nests the frames top down,
 * since each layout needs its frame first. Qt's parent links own everything, so the pointers are
 * valid only as long as the form.
 */
#pragma once

// The widgets of the mesh result screen's form by their object names, built
// in code: the output frame with the grid layout the render widget goes
// into, the share row, the banner and the texture panel.
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QWidget>

namespace showmeshtest {

class ResultForm : public QWidget
{
public:
    ResultForm()
    {
        setObjectName(QStringLiteral("VexaShowMesh"));
        auto* top = new QVBoxLayout(this);
        top->setContentsMargins(0, 0, 0, 0);
        frameMain = Frame(this, "frame_main");
        top->addWidget(frameMain);
        auto* mainColumn = new QVBoxLayout(frameMain);
        mainColumn->setContentsMargins(0, 0, 0, 0);
        outputFrame = Frame(frameMain, "outputFrame");
        // Only the output frame has a stretch factor, so it takes the spare height and the rows
        // below stay near their hints.
        mainColumn->addWidget(outputFrame, 1);
        mainLayout = new QGridLayout(outputFrame);
        mainLayout->setObjectName(QStringLiteral("mainLayout"));
        mainLayout->setContentsMargins(0, 0, 0, 0);
        frameShare = Frame(frameMain, "frameShare");
        mainColumn->addWidget(frameShare);
        auto* shareLayout = new QHBoxLayout(frameShare);
        frameShareInner = Frame(frameShare, "frameShareInner");
        shareLayout->addWidget(frameShareInner);
        auto* row = new QHBoxLayout(frameShareInner);
        for (const char* name : {"btnFacebook", "btnTwitter", "btnSketchfab", "btnEmail", "btnMore", "btnBack"}) {
            // The caption drops the three-letter prefix, so "btnFacebook" reads "Facebook", while
            // the object name keeps it for lookups.
            auto* button = new QPushButton(QString::fromLatin1(name).mid(3), frameShareInner);
            button->setObjectName(QString::fromLatin1(name));
            row->addWidget(button);
        }
        frameBanner = Frame(frameMain, "frameBanner");
        mainColumn->addWidget(frameBanner);
        frameTextureTune = Frame(frameMain, "frame_TextureTune");
        mainColumn->addWidget(frameTextureTune);
    }

    // findChild searches the whole tree, so the nested share row is reached from the form itself.
    // An unknown name gives null.
    QPushButton* Button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

    QFrame* frameMain = nullptr;
    QFrame* outputFrame = nullptr;
    QGridLayout* mainLayout = nullptr;
    QFrame* frameShare = nullptr;
    QFrame* frameShareInner = nullptr;
    QFrame* frameBanner = nullptr;
    QFrame* frameTextureTune = nullptr;

private:
    static QFrame* Frame(QWidget* parent, const char* name)
    {
        auto* frame = new QFrame(parent);
        frame->setObjectName(QString::fromLatin1(name));
        return frame;
    }
};

} // namespace showmeshtest
