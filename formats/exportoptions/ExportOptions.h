#pragma once

#include <cstdint>

// The choices for writing a mesh file and for rebuilding a mesh from a scan.
// Producers create one record in a shared pointer and everyone who receives
// it edits that one object in place; the setters store what they are given
// unchecked (the options dialog repairs negative budget values before use).
class ExportOptions
{
public:
    enum Format { kStl = 0, kWrl = 1, kObj = 2 };

    ExportOptions() = default;
    ExportOptions(const ExportOptions&) = default;
    ExportOptions& operator=(const ExportOptions&) = default;
    virtual ~ExportOptions();

    virtual void SetFormat(int32_t format);
    // Octree depth of the surface reconstruction, 5 .. 9 in the dialog.
    virtual void SetMeshDetail(int32_t detail);
    // Atlas edge in pixels: 2048, 4096 or 8192 in the dialog.
    virtual void SetTextureSize(int32_t size);
    // 0 normal, 1 high, 2 ultra.
    virtual void SetTextureQuality(int32_t quality);

    virtual void SetPedestal(bool on);
    virtual void SetFitInTextureSize(bool on);
    virtual void SetTextureAlignment(bool on);
    virtual void SetTextureDenoising(bool on);
    // Keep the present mesh and only texture it again.
    virtual void SetRetexture(bool on);

    virtual void SetVertexBudget(int64_t budget);
    virtual void SetVertexBudgetMin(int64_t minimum);
    virtual void SetVertexBudgetMax(int64_t maximum);
    virtual void SetVertexBudgetStep(int64_t step);
    // Kept beside the scan session's texture settings and carried through
    // unchanged; nothing here gives it a meaning.
    virtual void SetExtraValue(float value);
    // Height (metres) a turntable scan is cut at; the dialogs carry it
    // through unchanged.
    virtual void SetCutHeight(float height);

    virtual int32_t GetFormat() const;
    virtual int32_t GetMeshDetail() const;
    virtual int32_t GetTextureSize() const;
    virtual int32_t GetTextureQuality() const;

    virtual bool GetPedestal() const;
    virtual bool GetFitInTextureSize() const;
    virtual bool GetTextureAlignment() const;
    virtual bool GetTextureDenoising() const;
    virtual bool GetRetexture() const;

    virtual int64_t GetVertexBudget() const;
    virtual int64_t GetVertexBudgetMin() const;
    virtual int64_t GetVertexBudgetMax() const;
    virtual int64_t GetVertexBudgetStep() const;
    virtual float GetExtraValue() const;
    virtual float GetCutHeight() const;

private:
    int32_t m_format = kObj;
    int32_t m_meshDetail = 7;
    int32_t m_textureSize = 2048;
    int32_t m_textureQuality = 0;
    bool m_pedestal = true;
    bool m_fitInTextureSize = false;
    bool m_textureAlignment = false;
    bool m_textureDenoising = true;
    bool m_retexture = false;
    int64_t m_vertexBudget = 50000;
    int64_t m_vertexBudgetMin = 3000;
    int64_t m_vertexBudgetMax = 150000;
    int64_t m_vertexBudgetStep = 1000;
    float m_extraValue = 0.0f;
    float m_cutHeight = 0.0f;
};
