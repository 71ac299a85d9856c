#pragma once

#include "Module/Cloud/Common/UploadService/UploadContent.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// The JSON:API documents that announce uploads and ask for exports. Every
// document is compact UTF-8 with its keys in byte order. A builder returns
// an empty array when an item has no bytes; nothing is sent then.
namespace uploaddocs {

// The reason every builder reports for an item without bytes.
QString ContentErrorText();

// The "type" of a content kind, and of an export format ("" for unknown).
const char* ContentTypeName(UploadContent::ContentType type);
QString ExportFormatText(int format);

// Appends the file record of one item; false (nothing appended) when its
// bytes are missing or empty.
bool addFileAttribute(const UploadContentItem& item, nlohmann::json& files);
// Writes meta "type" for the model kind, or nothing when it has none.
void AddModelType(int modelType, nlohmann::json& meta);

QByteArray MakeModelUploadDocument(const UploadContentList& list, const CloudModelParams& params);
QByteArray MakeExportUploadDocument(const UploadContentList& list, int format, const QString& name);
QByteArray MakePreviewUploadDocument(const UploadContentList& list);
// One record of the given kind; empty for null or empty bytes.
QByteArray MakeFileUploadDocument(UploadContent::ContentType type, const QByteArray* data, const QString& name);
QByteArray MakeExportRequestBody(const QString& modelId, int format);

} // namespace uploaddocs
