#pragma once

#include "render/core/NamedObjectMap.h"

#include <QString>

#include <array>
#include <memory>

class Logger;
class QOpenGLShaderProgram;

namespace VexaRender {

class IRenderManager;

// The built-in programs, by index.
enum BuiltInProgram
{
    BlinnProgram = 0,
    BlinnTexturedProgram = 1,
    ColoredProgram = 2,
    VertexColoredProgram = 3,
    FullscreenTextureProgram = 4,
    FullscreenDepthGradientProgram = 5,
    FullscreenColorDepthProgram = 6,
    FullscreenVolumeSelectionProgram = 7,
    TexturedProgram = 8,
    DepthGenerationProgram = 9,
    BuiltInProgramCount = 10,
};

class IShadersPool
{
public:
    virtual ~IShadersPool() = default;
    // Compiled and linked, or empty (the log says why).
    virtual std::shared_ptr<QOpenGLShaderProgram> CreateProgram(const QString& vertexSource,
                                                                const QString& fragmentSource) = 0;
    // Reads both files (UTF-8) and builds them; empty when either cannot
    // be read, naming the first that fails.
    virtual std::shared_ptr<QOpenGLShaderProgram> LoadProgram(const QString& vertexPath,
                                                              const QString& fragmentPath) = 0;
    virtual int Add(const QString& name, std::shared_ptr<QOpenGLShaderProgram> program) = 0;
    virtual bool RemoveObject(const std::shared_ptr<QOpenGLShaderProgram>& program) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<QOpenGLShaderProgram> Get(const QString& name) = 0;
    virtual int Count() = 0;
    // Index 0 to 9 (BuiltInProgram); empty otherwise or when it failed.
    virtual std::shared_ptr<QOpenGLShaderProgram> GetBuiltInProgram(int index) = 0;
};

// GUI thread, in the render manager's context.
class ShadersPool : public IShadersPool
{
public:
    // Neither is owned; both outlive the pool. Errors go to the logger
    // (null: nowhere).
    ShadersPool(IRenderManager* manager, Logger* logger);
    // Releases the named programs, then the built-ins, with the context
    // current.
    ~ShadersPool() override;
    ShadersPool(const ShadersPool&) = delete;
    ShadersPool& operator=(const ShadersPool&) = delete;

    // The ten programs from ":/VexaRender/Shaders/<name>.glsl"; one that
    // fails stays empty.
    void LoadBuiltIns();

    std::shared_ptr<QOpenGLShaderProgram> CreateProgram(const QString& vertexSource,
                                                        const QString& fragmentSource) override;
    std::shared_ptr<QOpenGLShaderProgram> LoadProgram(const QString& vertexPath,
                                                      const QString& fragmentPath) override;
    int Add(const QString& name, std::shared_ptr<QOpenGLShaderProgram> program) override;
    bool RemoveObject(const std::shared_ptr<QOpenGLShaderProgram>& program) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<QOpenGLShaderProgram> Get(const QString& name) override;
    int Count() override;
    std::shared_ptr<QOpenGLShaderProgram> GetBuiltInProgram(int index) override;

private:
    void LogError(const QString& text);

    IRenderManager* m_manager;
    Logger* m_logger;
    NamedObjectMap<QOpenGLShaderProgram> m_named;
    std::array<std::shared_ptr<QOpenGLShaderProgram>, BuiltInProgramCount> m_builtIns;
};

} // namespace VexaRender
