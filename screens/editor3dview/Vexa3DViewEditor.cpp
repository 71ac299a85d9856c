#include "screens/editor3dview/Vexa3DViewEditor.h"

#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QLayout>
#include <QWidget>

Vexa3DViewEditor::Vexa3DViewEditor(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("Vexa3DViewEditor")))
{
}

Vexa3DViewEditor::~Vexa3DViewEditor()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* Vexa3DViewEditor::ViewWidget()
{
    return m_page;
}

void Vexa3DViewEditor::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void Vexa3DViewEditor::Close()
{
    m_data.reset();
}

void Vexa3DViewEditor::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void Vexa3DViewEditor::CloseSession()
{
    m_data.reset();
}

std::shared_ptr<ISessionHandler> Vexa3DViewEditor::Session() const
{
    auto container = std::dynamic_pointer_cast<TransmittedSessionContainer>(m_data);
    return container ? container->Handler() : nullptr;
}

void Vexa3DViewEditor::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler;
    if (TakeSessionHandler(data, handler))
        m_data = std::move(data);
}
