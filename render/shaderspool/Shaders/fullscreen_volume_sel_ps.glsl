#version 330 core
#extension GL_EXT_gpu_shader4 : enable
in vec2 vTexCoord;
uniform vec4 params0;
uniform vec4 params1;
uniform vec4 diffuseColor;
uniform sampler2D slot0;
uniform usampler2D slot1;
out vec4 outPSColor;
// params1: scale in x, scale in y, blend between none (0) and full (1).
vec2 ScaledTexCoord(vec2 t)
{
    return (t - vec2(0.5)) * mix(vec2(1.0), params1.xy, params1.z) + vec2(0.5);
}
void main()
{
    vec2 t = ScaledTexCoord(vTexCoord);
    vec4 c = texture(slot0, t);
    uint mask = texture(slot1, t).r;
    outPSColor = mask == 0u ? c : mix(c, diffuseColor, params0.x);
}
