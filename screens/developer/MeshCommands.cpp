/*
 * Runs the console's mesh experiments on an OBJ file the operator picks: cleaning, triangulating,
 * remeshing, self-intersection work, a pedestal test and patch flattening. RunMeshCommand looks
 * the word up in a table of plain functions, each of which starts with ChooseObj and ends at once
 * on an empty path. Except for "testmesh", which asks for its output names, the results saved here
 * go to time-stamped files from TempMeshesFile. Meshes, engines and parameters are local to one
 * run, so no command depends on an earlier one.
 */
#include "screens/developer/MeshCommands.h"

#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundPatchFunctions.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Threads/TimestampName.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

using fuhrmann_remeshing_property::FuhrmannManager;
using fuhrmann_remeshing_property::FuhrmannParameters;
using fuhrmann_remeshing_property::FuhrmannRemeshing;
using fuhrmann_remeshing_property::MakeFuhrmannParameters;
using triangulator::DelaunayTriangulator;

const char* const kObjFilter = "Obj File (*.obj)";

// An empty result means there is no input; each caller returns on it before doing any work.
QString ChooseObj(const DeveloperCommandContext& context, const char* caption)
{
    return context.Prompts().OpenFileName(context.Owner(), QLatin1String(caption), QString(),
                                          QLatin1String(kObjFilter));
}

// "TempMeshes" below the documents folder, made when missing.
QString TempMeshesFile(const QString& prefix, const QString& stamp, const char* extension = ".obj")
{
    const QString folder = DataPaths::DocumentsRoot(QStringLiteral("TempMeshes"));
    QDir().mkpath(folder);
    // The stamp is passed in rather than made here, so that files belonging together can share it.
    // "remeshed_" and a stamp give one name with the default ".obj" ending.
    return DataPaths::Join(folder, prefix + stamp + QLatin1String(extension));
}

void Log(const QString& text) { LogHub::Log(text, false); }

std::unique_ptr<FuhrmannParameters> ConsoleRemeshingParameters()
{
    std::unique_ptr<FuhrmannParameters> parameters = MakeFuhrmannParameters();
    // Set for both remeshing commands; what differs between them, such as removeSelfIntersections,
    // is changed by the caller afterwards.
    parameters->relaxOnInputSurface = true;
    *parameters->log = [](const QString& message) {
        // A null message is dropped, while an empty but non-null one is still logged.
        if (!message.isNull())
            LogHub::Log(message, false);
    };
    return parameters;
}

// Gives the text for the engine's state after Prepare or Run has returned false. RemeshStress
// tests for state 5 by number, so the two must stay in step.
QString RemeshingStateText(int state)
{
    switch (state) {
    case 3:
        return QStringLiteral("Invalid input mesh (not 2-manifold?)");
    case 4:
        return QStringLiteral("Too few vertices in budget");
    case 5:
        return QStringLiteral("Remeshing failed");
    case 6:
        return QStringLiteral("Not all self-intersections could be removed");
    default:
        return QStringLiteral("Unknown remeshing error");
    }
}

// The loader takes a narrow string, and the path is handed over as UTF-8.
bool LoadMesh(OrbMesh& mesh, const QString& path) { return vmesh::LoadObj(mesh, path.toUtf8().toStdString()); }

void CleanTwoWays(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "OBJ");
    if (input.isEmpty())
        return;
    OrbMesh first;
    LoadMesh(first, input);
    first.UpdateFaceFaceTopology();
    first.CheckFaceFaceTopology();
    OrbMesh second;
    // Copied after the topology update but before any cleaning, so both meshes start out equal and
    // the two saved files show just the difference between Cleanup and the two separate steps.
    second.CopyFrom(first);
    first.Cleanup(OrbMesh::ProgressCallback());
    second.RemoveUnreferenced();
    second.MergeDuplicates();
    DeveloperPrompts& prompts = context.Prompts();
    const QString firstName =
        prompts.SaveFileName(context.Owner(), QStringLiteral("OBJ"), QString(), QStringLiteral("OBJ File (*.obj)"));
    if (firstName.isEmpty())
        return;
    vmesh::SaveObj(first, firstName, false, true);
    const QString secondName =
        prompts.SaveFileName(context.Owner(), QStringLiteral("OBJ"), QString(), QStringLiteral("OBJ File (*.obj)"));
    // Cancelling here leaves the first file in place; cancelling the first question writes
    // neither.
    if (secondName.isEmpty())
        return;
    vmesh::SaveObj(second, secondName, false, true);
}

void Triangulate(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "OBJ");
    if (input.isEmpty())
        return;
    // Projection 1 drops y: the triangulation of the x-z footprint.
    DelaunayTriangulator triangulator(input, 1);
    // Nothing is saved after a failed run, so no output file is left behind for it.
    if (!triangulator.Run()) {
        LogTranslatedError(QStringLiteral("Could not triangulate"));
        return;
    }
    triangulator.SaveObj(TempMeshesFile(QStringLiteral("delaunay_triangulation_"), TimestampName(QStringLiteral("_"))),
                         1);
    Log(QStringLiteral("Delaunay triangulation saved"));
}

void RemeshOnce(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "OBJ");
    if (input.isEmpty())
        return;
    const int budget =
        context.Prompts().GetInt(context.Owner(), QStringLiteral("Vertex budget"), QStringLiteral("Vertex budget"), 0);
    Log(QStringLiteral("Remeshing started"));
    // Declared before the manager, which is built from a reference to it, and therefore destroyed
    // after it. Keep this order.
    const std::unique_ptr<FuhrmannParameters> parameters = ConsoleRemeshingParameters();
    FuhrmannManager manager(*parameters);
    FuhrmannRemeshing& engine = manager.Engine();
    if (!engine.LoadObj(input))
        return;
    // Run is skipped when Prepare fails. Either failure is logged but does not end the command:
    // whatever mesh the engine holds is still saved, so after state 6 the result can be inspected
    // with its remaining intersections.
    if (!engine.Prepare() || !engine.Run(budget))
        Log(RemeshingStateText(engine.GetState()));
    Log(QStringLiteral("Remeshing finished"));
    const QString output = TempMeshesFile(QStringLiteral("remeshed_"), TimestampName(QStringLiteral("_")));
    engine.SaveObj(output);
    Log(QStringLiteral("Result saved to %1").arg(output));
}

void RemeshStress(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "OBJ");
    if (input.isEmpty())
        return;
    Log(QStringLiteral("Remeshing stress-test started"));
    // Named once, before the loop, so each round overwrites the same file instead of leaving one
    // per budget.
    const QString marker =
        TempMeshesFile(QStringLiteral("failed_budget_"), TimestampName(QStringLiteral("_")), ".txt");
    for (const int budget : StressBudgets()) {
        Log(QStringLiteral("Vertex budget = %1").arg(budget));
        // Left behind when the program dies, it names the budget under way.
        if (std::FILE* file = DataPaths::OpenFile(marker, QStringLiteral("w"))) {
            // Mode "w" empties the file first, so it holds just the current budget. Closing it
            // before the remeshing starts hands the number to the system, where it outlives a
            // crash of the program.
            std::fprintf(file, "%d", budget);
            std::fclose(file);
        }
        // Parameters, manager and engine are built anew in each round, so no budget starts from
        // the state left by the one before.
        const std::unique_ptr<FuhrmannParameters> parameters = ConsoleRemeshingParameters();
        parameters->removeSelfIntersections = false;
        FuhrmannManager manager(*parameters);
        FuhrmannRemeshing& engine = manager.Engine();
        // Leaves the loop rather than the function, so that the marker is still removed below. The
        // input is the same in each round, so trying further budgets would gain nothing.
        if (!engine.LoadObj(input))
            break;
        // Only state 5 is reported. The other states are passed over, such as 4, too few vertices
        // in the budget, which a small budget like 100 may well give.
        if ((!engine.Prepare() || !engine.Run(budget)) && engine.GetState() == 5)
            LogTranslatedError(QStringLiteral("Iteration failed"));
    }
    // Reached when the program survived all rounds, so the marker has no more to tell. The message
    // also appears if the marker could never be created.
    if (!QFile::remove(marker))
        LogTranslatedError(QStringLiteral("Could not delete tmp file: ") + marker);
    Log(QStringLiteral("Remeshing stress-test finished"));
}

void IntersectBoxes(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "OBJ");
    if (input.isEmpty())
        return;
    RunBoxIntersectionTestFromFile(5, input);
}

void RemoveIntersections(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "Input");
    if (input.isEmpty())
        return;
    // The output name is fixed before the work starts, because the remover reads and writes the
    // files itself.
    const QString output = TempMeshesFile(QStringLiteral("intersectionsRemoval_"), TimestampName(QStringLiteral("_")));
    Log(QStringLiteral("Intersection removal started"));
    SelfIntersectionRemover::RemoveFromObjFile(input, output);
    Log(QStringLiteral("Intersection removal finished"));
    Log(QStringLiteral("Result saved to %1").arg(output));
}

void PedestalTest(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "Input");
    if (input.isEmpty())
        return;
    OrbMeshOperations operations; // no fusion behind it
    operations.RunPedestalTest(input);
}

void FlattenPatch(const DeveloperCommandContext& context)
{
    const QString input = ChooseObj(context, "Input");
    if (input.isEmpty())
        return;
    OrbMesh mesh;
    LoadMesh(mesh, input);
    // The topology is brought up to date before the adapter is put over the mesh.
    mesh.UpdateTopology();
    // Holds a pointer to the mesh, and the patch is made from a pointer to the adapter. Declared
    // in this order they are destroyed in reverse, patch first and mesh last.
    const MeshPatchOrbMeshAdapter adapter(&mesh);
    const std::unique_ptr<RoundMeshPatch> patch = MakeRoundPatch(&adapter);
    // The status has to be checked before parametrizing: a patch that is not Ok is not passed on.
    if (patch->GetStatus() != RoundMeshPatch::Ok) {
        LogTranslatedError(QStringLiteral("Couldn't create parametrizable patch"));
        return;
    }
    if (!ParametrizeRoundPatch(*patch)) {
        LogTranslatedError(QStringLiteral("Couldn't parametrize patch"));
        return;
    }
    // One stamp for both files, so that a patch and its parametrization can be matched by name.
    const QString stamp = TimestampName(QStringLiteral("_"));
    const QString patchPath = TempMeshesFile(QStringLiteral("patch_"), stamp);
    const QString chartPath = TempMeshesFile(QStringLiteral("patch_parametrization_"), stamp);
    patch->SaveObj(QFile::encodeName(patchPath).toStdString(), QFile::encodeName(chartPath).toStdString());
    Log(QStringLiteral("Patch saved to %1").arg(patchPath));
    Log(QStringLiteral("Parametrization saved to %1").arg(chartPath));
}

// One row of the command table. The function pointer takes the context alone, so a handler fetches
// its other input through the prompts.
struct MeshWord
{
    const char* word;
    void (*run)(const DeveloperCommandContext&);
};

// A new command needs a row here and nothing in RunMeshCommand. Words are matched exactly,
// including case, and the first match wins, so a repeated word would never reach its second row.
const MeshWord kMeshWords[] = {
    {"testmesh", CleanTwoWays},         {"Delaunay", Triangulate},
    {"Fuhrmann", RemeshOnce},           {"FuhrmannStress", RemeshStress},
    {"intersectBoxes", IntersectBoxes}, {"removeIntersections", RemoveIntersections},
    {"addPedestalTest", PedestalTest},  {"flattenPatch", FlattenPatch},
};

} // namespace

std::vector<int> StressBudgets()
{
    std::vector<int> budgets;
    // Gives 16 budgets: 100, 10100, 20100 and so on up to 150100. The next one, 160100, is past
    // the limit.
    for (int budget = 100; budget < 150200; budget += 10000)
        budgets.push_back(budget);
    return budgets;
}

bool RunMeshCommand(const QString& word, const DeveloperCommandContext& context)
{
    for (const MeshWord& entry : kMeshWords)
        if (word == QLatin1String(entry.word)) {
            // The result of the command itself is not reported back; true means that the word was
            // found, even if the operator cancelled.
            entry.run(context);
            return true;
        }
    return false;
}
