/*
 * Draws a thin horizontal line between preset rows and switches its colour by a state number.
 */
#include "Module/Filtering/Profiles/Widgets/VexaProfileManagementSpacer.h"

#include <QHBoxLayout>

#include <stdexcept>

VexaProfileManagementSpacer::VexaProfileManagementSpacer(QWidget* parent)
    : QWidget(parent)
    , m_line(new QWidget(this))
    , m_layout(new QHBoxLayout)
    , m_lineStyle(QStringLiteral("background-color: rgb( 225, 225, 225 );"))
    , m_ownStyle(QStringLiteral("background-color: rgb( 255, 255, 255 );"))
    , m_highlightedLineStyle(QStringLiteral("background-color: rgb( 248, 248, 248 );"))
{
    // The same side margins as a ProfileManagerItem, so the line spans the width of the row's
    // content.
    m_layout->setContentsMargins(30, 0, 30, 0);
    setLayout(m_layout);
    m_line->setFixedHeight(1);
    m_line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_line->setStyleSheet(m_lineStyle);
    // A sheet without a selector reaches the child widgets too; the line keeps its colour because
    // its own sheet takes precedence.
    setStyleSheet(m_ownStyle);
    m_layout->addWidget(m_line);
}

VexaProfileManagementSpacer::~VexaProfileManagementSpacer() = default;

void VexaProfileManagementSpacer::SetState(int state)
{
    switch (state) {
    case 0:
    case 2:
        m_line->setStyleSheet(m_lineStyle);
        return;
    case 1:
        // This is the background a ticked ProfileManagerItem takes, so the line blends into it.
        m_line->setStyleSheet(m_highlightedLineStyle);
        return;
    default:
        // Thrown before any style is touched, so the line keeps its last colour.
        throw std::logic_error("Unknown state for VexaProfileManagementSpacer.");
    }
}
