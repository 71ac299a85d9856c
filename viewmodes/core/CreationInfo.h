#pragma once

#include "viewmodes/host/ModeStartupObject.h"

#include <memory>

class IMainWindowForm;
class IVexaToolBar;
class QMdiArea;
class QObject;
struct CommonInfo;

using SharedToolBar = std::shared_ptr<IVexaToolBar>;

// What every component is built from (copied from the composite's Build).
struct ComponentCreationInfo
{
    std::shared_ptr<CommonInfo> commonInfo;
    SharedToolBar toolBarA;
    SharedToolBar toolBarB;
    ModeStartupObject startupObject;
};

// What every mode is built from.
struct ModeCreationInfo
{
    std::shared_ptr<CommonInfo> commonInfo;
    // Toolbar A or the entry of it that groups the mode's own buttons.
    SharedToolBar toolBar;
    SharedToolBar toolBarB;
    ModeStartupObject startupObject;
    // The page's area, not owned; null for the main mode.
    QMdiArea* pageArea = nullptr;
};

// What every mode screen is built from.
struct ModeDialogInfo
{
    QObject* mainWindow = nullptr;
    IMainWindowForm* ui = nullptr;
    SharedToolBar toolBarA;
    SharedToolBar toolBarB;
    ModeStartupObject startupObject;
};
