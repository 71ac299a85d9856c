#pragma once

// The client's entry for one model the service has received: what the
// service said of it and what the operator chose for it.

#include "Module/Print/Records/MatMaterialCatalogue.h"
#include "Module/Print/Records/MatModelInfo.h"

#include <QByteArray>

#include <memory>
#include <vector>

struct MatUploadedModel
{
    std::unique_ptr<MatModelInfo> modelInfo = std::make_unique<MatModelInfo>();
    // References into the process-wide catalogue; none until chosen.
    const MatMaterial* material = nullptr;
    const MatFinish* finish = nullptr;
    double scale = 0.0;
    int quantity = 1;
};

using MatUploadedModels = std::vector<std::unique_ptr<MatUploadedModel>>;

// False when there is no entry or it holds no model info.
bool ReadModelInfo(MatUploadedModel* entry, const QByteArray& body);
