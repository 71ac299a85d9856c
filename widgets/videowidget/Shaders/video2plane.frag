#version 330 core

in vec2 uv;
uniform sampler2D slot0;
uniform sampler2D slot1;
uniform sampler3D slot2;
out vec4 outColor;

void main()
{
    vec2 chroma = texture(slot1, uv).rg;
    vec3 yuv = vec3(texture(slot0, uv).r, chroma.r, chroma.g);
    outColor = vec4(texture(slot2, yuv * (255.0 / 256.0) + 1.0 / 512.0).rgb, 1.0);
}
