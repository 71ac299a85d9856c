#pragma once

#include <QObject>
#include <QPointer>

class IBehaviorShowMeshDataProcessing;

// Knows the data-processing part of the mesh result opened last, so that
// sharing can ask it for a file of the model on screen. GUI thread only.
// The result is not owned; it is forgotten when it goes, so sharing after
// the screen closed finds none rather than a freed object.
class ShowMeshAndShareInteraction : public QObject
{
    Q_OBJECT
public:
    // The one object, made on first use and kept until the process ends.
    static ShowMeshAndShareInteraction& Instance();

    // The last opened result wins.
    void SetCurrentResult(IBehaviorShowMeshDataProcessing* processing);
    // Forgets the result only when it is the current one.
    void ForgetResult(const IBehaviorShowMeshDataProcessing* processing);
    // Null when none is open.
    IBehaviorShowMeshDataProcessing* GetCurrentResult() const;
    // Whether the current result is an imported model (result kind 3).
    bool IsImportedModel() const;

private:
    ShowMeshAndShareInteraction() = default;

    QPointer<IBehaviorShowMeshDataProcessing> m_current;
};
