#version 330 core

in vec2 uv;
uniform sampler2D slot0;
out vec4 outColor;

void main()
{
    // The bytes are blue, green, red.
    outColor = vec4(texture(slot0, uv).bgr, 1.0);
}
