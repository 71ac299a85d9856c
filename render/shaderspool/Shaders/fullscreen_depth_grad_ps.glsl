#version 330 core
#extension GL_EXT_gpu_shader4 : enable
in vec2 vTexCoord;
uniform vec4 params0;
uniform vec4 params1;
uniform usampler2D slot0;
uniform sampler2D slot1;
out vec4 outPSColor;
// params1: scale in x, scale in y, blend between none (0) and full (1).
vec2 ScaledTexCoord(vec2 t)
{
    return (t - vec2(0.5)) * mix(vec2(1.0), params1.xy, params1.z) + vec2(0.5);
}
// Depth in millimetres to the gradient position between params0.x and
// params0.y metres, kept off the gradient's two ends.
float GradientPosition(uint depth)
{
    float v = float(depth) / 1000.0;
    return min(0.98, max(0.02, (v - params0.x) / (params0.y - params0.x)));
}
void main()
{
    uint depth = texture(slot0, ScaledTexCoord(vTexCoord)).r;
    if (depth == 0u) {
        outPSColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    outPSColor = texture(slot1, vec2(GradientPosition(depth), 0.5));
}
