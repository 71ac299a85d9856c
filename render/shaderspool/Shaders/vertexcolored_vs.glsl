#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 vertexColor;
uniform mat4 local;
uniform mat4 world;
uniform mat4 view;
uniform mat4 proj;
out vec4 vColor;
void main()
{
    vColor = vertexColor;
    gl_Position = proj * view * world * local * position;
}
