#version 330 core

in vec4 inputPos;
in vec2 inputUV;
uniform mat4 transformation;
out vec2 uv;

void main()
{
    uv = inputUV;
    gl_Position = transformation * inputPos;
}
