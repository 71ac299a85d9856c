#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoord;
out vec2 vTexCoord;
void main()
{
    // Full-screen geometry is in clip space already.
    vTexCoord = texCoord;
    gl_Position = position;
}
