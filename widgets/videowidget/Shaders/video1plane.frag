#version 330 core

in vec2 uv;
uniform sampler2D slot0;
uniform sampler3D slot1;
out vec4 outColor;

void main()
{
    vec3 yuv = texture(slot0, uv).rgb;
    // Hits the centre of table entry (Y, U, V) for byte values.
    outColor = vec4(texture(slot1, yuv * (255.0 / 256.0) + 1.0 / 512.0).rgb, 1.0);
}
