#version 330 core
// A screen quad, passed through unchanged.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoord;
out vec2 outTexCoord;
void main()
{
    outTexCoord = texCoord;
    gl_Position = position;
}
