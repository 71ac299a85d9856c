/*
 * Stores and returns mesh export and rebuild choices, one field per setter and getter pair. A
 * getter gives the last value set, or the default from the class when nothing was set. No call
 * changes a second field, and nothing is locked, so threads that share a record must order their
 * own access.
 */
#include "formats/exportoptions/ExportOptions.h"

// The first virtual function defined outside the class; under the Itanium C++ ABI this makes the
// compiler emit the class's vtable with this source.
ExportOptions::~ExportOptions() = default;

void ExportOptions::SetFormat(int32_t format) { m_format = format; }
void ExportOptions::SetMeshDetail(int32_t detail) { m_meshDetail = detail; }
void ExportOptions::SetTextureSize(int32_t size) { m_textureSize = size; }
void ExportOptions::SetTextureQuality(int32_t quality) { m_textureQuality = quality; }

void ExportOptions::SetPedestal(bool on) { m_pedestal = on; }
void ExportOptions::SetFitInTextureSize(bool on) { m_fitInTextureSize = on; }
void ExportOptions::SetTextureAlignment(bool on) { m_textureAlignment = on; }
void ExportOptions::SetTextureDenoising(bool on) { m_textureDenoising = on; }
void ExportOptions::SetRetexture(bool on) { m_retexture = on; }

// The four budget values are not checked against each other: a minimum of 200000 set on a new
// record leaves the budget at 50000 and the maximum at 150000.
void ExportOptions::SetVertexBudget(int64_t budget) { m_vertexBudget = budget; }
void ExportOptions::SetVertexBudgetMin(int64_t minimum) { m_vertexBudgetMin = minimum; }
void ExportOptions::SetVertexBudgetMax(int64_t maximum) { m_vertexBudgetMax = maximum; }
void ExportOptions::SetVertexBudgetStep(int64_t step) { m_vertexBudgetStep = step; }
void ExportOptions::SetExtraValue(float value) { m_extraValue = value; }
void ExportOptions::SetCutHeight(float height) { m_cutHeight = height; }

// Returned as the stored integer, so a caller must expect values outside the Format enum.
int32_t ExportOptions::GetFormat() const { return m_format; }
int32_t ExportOptions::GetMeshDetail() const { return m_meshDetail; }
int32_t ExportOptions::GetTextureSize() const { return m_textureSize; }
int32_t ExportOptions::GetTextureQuality() const { return m_textureQuality; }

bool ExportOptions::GetPedestal() const { return m_pedestal; }
bool ExportOptions::GetFitInTextureSize() const { return m_fitInTextureSize; }
bool ExportOptions::GetTextureAlignment() const { return m_textureAlignment; }
bool ExportOptions::GetTextureDenoising() const { return m_textureDenoising; }
bool ExportOptions::GetRetexture() const { return m_retexture; }

int64_t ExportOptions::GetVertexBudget() const { return m_vertexBudget; }
int64_t ExportOptions::GetVertexBudgetMin() const { return m_vertexBudgetMin; }
int64_t ExportOptions::GetVertexBudgetMax() const { return m_vertexBudgetMax; }
int64_t ExportOptions::GetVertexBudgetStep() const { return m_vertexBudgetStep; }
float ExportOptions::GetExtraValue() const { return m_extraValue; }
float ExportOptions::GetCutHeight() const { return m_cutHeight; }
