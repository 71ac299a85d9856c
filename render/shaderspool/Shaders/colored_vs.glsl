#version 330 core
layout(location = 0) in vec4 position;
uniform mat4 local;
uniform mat4 world;
uniform mat4 view;
uniform mat4 proj;
void main()
{
    gl_Position = proj * view * world * local * position;
}
