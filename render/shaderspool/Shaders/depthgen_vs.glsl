#version 330 core
layout(location = 0) in vec4 position;
uniform mat4 local;
uniform mat4 world;
uniform mat4 view;
uniform mat4 proj;
out vec4 vEyePosition;
void main()
{
    vEyePosition = view * world * local * position;
    gl_Position = proj * vEyePosition;
}
