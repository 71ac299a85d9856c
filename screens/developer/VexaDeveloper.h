#pragma once

#include <QObject>

class VexaFusionDialog;
class VexaMultiFusionDialog;
class VexaShowMeshDialog;

// The developer console. So far it keeps the screens its tools act on; the
// modes hand them over when they create them.
class VexaDeveloper : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Each replaces the screen stored before; not owned.
    void SetFusionScreen(VexaFusionDialog* screen) { m_fusion = screen; }
    void SetMultiFusionScreen(VexaMultiFusionDialog* screen) { m_multiFusion = screen; }
    void SetShowMeshScreen(VexaShowMeshDialog* screen) { m_showMesh = screen; }
    VexaFusionDialog* GetFusionScreen() const { return m_fusion; }
    VexaMultiFusionDialog* GetMultiFusionScreen() const { return m_multiFusion; }
    VexaShowMeshDialog* GetShowMeshScreen() const { return m_showMesh; }

private:
    VexaFusionDialog* m_fusion = nullptr;
    VexaMultiFusionDialog* m_multiFusion = nullptr;
    VexaShowMeshDialog* m_showMesh = nullptr;
};
