#version 330 core
// Sharpens by the laplacian of the eight neighbours; alpha stays.
in vec2 outTexCoord;
uniform sampler2D slot0;
uniform float sharpness;
out vec4 outPSColor;
void main()
{
    vec4 centre = textureOffset(slot0, outTexCoord, ivec2(0, 0));
    vec3 neighbours = textureOffset(slot0, outTexCoord, ivec2(-1, -1)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(0, -1)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(1, -1)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(-1, 0)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(1, 0)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(-1, 1)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(0, 1)).rgb
        + textureOffset(slot0, outTexCoord, ivec2(1, 1)).rgb;
    vec3 laplacian = neighbours - 8.0 * centre.rgb;
    outPSColor = vec4(centre.rgb - laplacian * sharpness, centre.a);
}
