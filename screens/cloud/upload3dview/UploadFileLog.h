#pragma once

#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/UploadFileProvider.h"

#include <QString>

#include <cstdint>
#include <memory>

// The log text of one uploaded file: its number, status, kind, content type
// and MD5, and with an error its technical and user texts. "Ok" for no
// error and for the storage's success answer (200, 201, 204) a stored file
// comes with. Empty without a file.
QString UploadFileLogText(const std::shared_ptr<cloud::UploadFileProviderBase>& file, uint64_t index,
                          uint64_t count, const orbqApi::OrbError& error);
