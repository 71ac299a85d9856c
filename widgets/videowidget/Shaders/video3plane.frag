#version 330 core

in vec2 uv;
uniform sampler2D slot0;
uniform sampler2D slot1;
uniform sampler2D slot2;
uniform sampler3D slot3;
out vec4 outColor;

void main()
{
    vec3 yuv = vec3(texture(slot0, uv).r, texture(slot1, uv).r, texture(slot2, uv).r);
    outColor = vec4(texture(slot3, yuv * (255.0 / 256.0) + 1.0 / 512.0).rgb, 1.0);
}
