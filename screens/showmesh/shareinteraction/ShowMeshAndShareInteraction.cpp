#include "screens/showmesh/shareinteraction/ShowMeshAndShareInteraction.h"

#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"

ShowMeshAndShareInteraction& ShowMeshAndShareInteraction::Instance()
{
    // Never destroyed: a QObject must not outlive the application object
    // in a static destructor.
    static ShowMeshAndShareInteraction* const instance = new ShowMeshAndShareInteraction;
    return *instance;
}

void ShowMeshAndShareInteraction::SetCurrentResult(IBehaviorShowMeshDataProcessing* processing)
{
    m_current = processing;
}

void ShowMeshAndShareInteraction::ForgetResult(const IBehaviorShowMeshDataProcessing* processing)
{
    if (m_current.data() == processing)
        m_current.clear();
}

IBehaviorShowMeshDataProcessing* ShowMeshAndShareInteraction::GetCurrentResult() const
{
    return m_current.data();
}

bool ShowMeshAndShareInteraction::IsImportedModel() const
{
    return m_current && m_current->GetResultKind() == 3;
}
