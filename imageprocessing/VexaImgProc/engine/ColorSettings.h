#pragma once

#include "imageprocessing/VexaImgProc/engine/CurveLevels.h"
#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"

#include <QColor>

#include <array>
#include <memory>
#include <mutex>
#include <string>

class QIODevice;

namespace VexaImgProc {

class ImgProcLib;

// The sixteen colour floats, in the order of the binary record.
struct ColorParameters
{
    enum Index
    {
        Brightness = 0,
        Contrast = 1,
        Saturation = 2,
        Vibrance = 3,
        Sharpness = 4,
        WhitePoint = 5,  // 5..7 red, green, blue
        BlackPoint = 8,  // 8..10
        Background = 11, // 11..13
        Temperature = 14,
        Tint = 15,
        Count = 16,
    };
    std::array<float, Count> values;

    static ColorParameters Defaults();
    // The values that leave a photo as it is (sharpness 0).
    static ColorParameters NoOp();
};

// The colour adjustments of the series being edited, their saved copy, the
// tone curve and levels, and the processors that apply them.
class ColorSettings
{
public:
    // The engine's transform gives the crop for ProcessImage; without an
    // engine the whole image is used.
    explicit ColorSettings(ImgProcLib* engine = nullptr);
    ~ColorSettings();
    ColorSettings(const ColorSettings&) = delete;
    ColorSettings& operator=(const ColorSettings&) = delete;

    float GetBrightness() const { return m_current.values[ColorParameters::Brightness]; }
    void SetBrightness(float value) { m_current.values[ColorParameters::Brightness] = value; }
    float GetContrast() const { return m_current.values[ColorParameters::Contrast]; }
    void SetContrast(float value) { m_current.values[ColorParameters::Contrast] = value; }
    float GetSaturation() const { return m_current.values[ColorParameters::Saturation]; }
    void SetSaturation(float value) { m_current.values[ColorParameters::Saturation] = value; }
    float GetVibrance() const { return m_current.values[ColorParameters::Vibrance]; }
    void SetVibrance(float value) { m_current.values[ColorParameters::Vibrance] = value; }
    float GetSharpness() const { return m_current.values[ColorParameters::Sharpness]; }
    void SetSharpness(float value) { m_current.values[ColorParameters::Sharpness] = value; }
    float GetTemperature() const { return m_current.values[ColorParameters::Temperature]; }
    void SetTemperature(float value) { m_current.values[ColorParameters::Temperature] = value; }
    float GetTint() const { return m_current.values[ColorParameters::Tint]; }
    void SetTint(float value) { m_current.values[ColorParameters::Tint] = value; }

    QColor GetWhitePoint() const;
    void SetWhitePoint(const QColor& color);
    QColor GetBlackPoint() const;
    void SetBlackPoint(const QColor& color);
    QColor GetBackgroundColor() const;
    // Sets the background colour.
    void SetAdjustmentColor(const QColor& color);
    // Set the value to ProcessColor(color), as the colour pickers do.
    void SetWhitePointBalanced(const QColor& color);
    void SetBlackPointBalanced(const QColor& color);
    void SetAdjustmentColorBalanced(const QColor& color);
    // The background through every stage but the colour balance; the plain
    // background without a colour processor.
    QColor GetAdjustmentColor() const;
    // The colour through the colour balance only; unchanged without a
    // colour processor.
    QColor ProcessColor(const QColor& color) const;
    // Runs the image through the image processor with the current values,
    // limited to the transform's crop. With shaderSharpening the preview
    // sharpens on the GPU and the processor's sharpening stage is left out.
    // False without a processor.
    bool ProcessImage(cv::Mat& image, bool shaderSharpening);

    std::shared_ptr<Curve> GetCurve() const { return m_curve; }
    std::shared_ptr<Levels> GetLevels() const { return m_levels; }
    // Held by the whole-state changes below and by the editors while they
    // read or change the curve and the levels: a reopen's worker loads a
    // saved state into these while the editors on the GUI thread reload.
    std::recursive_mutex& StateMutex() const { return m_stateMutex; }
    void SetImageProcessor(IImageProcessor* processor);
    void SetColorProcessor(IColorProcessor* processor);
    IColorProcessor* GetColorProcessor() const { return m_colorProcessor.get(); }
    IImageProcessor* GetImageProcessor() const { return m_imageProcessor.get(); }

    // Current values to the defaults; the saved copy stays.
    void Reset();
    void SaveState();
    void Restore();
    // ProcessingTypes bits, current against saved; NaN always counts.
    bool HasChanges(unsigned flags) const;
    // ProcessingTypes bits, current against the no-op values.
    bool IsModified(unsigned flags) const;
    bool IsModifiedFromDefaults() const;
    // Byte-wise against the saved copy, plus the curve's and levels'.
    bool HasUnsavedChanges() const;

    std::string ToFilterJson(bool skipBalance, bool skipRest, bool skipLevelsCurves) const;
    // Reads the complete filter stage (with "background"). Success saves;
    // a failure keeps what was assigned before it, unsaved.
    bool FromFilterJson(const std::string& text);
    // 64 bytes of floats, 960 reserved, then the curve and the levels.
    bool WriteBinary(QIODevice* device) const;
    bool ReadBinary(QIODevice* device);

    static constexpr int ReservedBytes = 960;

private:
    QColor ColorAt(int index) const;
    void SetColorAt(int index, const QColor& color);

    mutable std::recursive_mutex m_stateMutex;
    ImgProcLib* m_engine;
    ColorParameters m_current;
    ColorParameters m_saved;
    std::shared_ptr<Curve> m_curve;
    std::shared_ptr<Levels> m_levels;
    std::unique_ptr<IImageProcessor> m_imageProcessor;
    std::unique_ptr<IColorProcessor> m_colorProcessor;
};

} // namespace VexaImgProc
