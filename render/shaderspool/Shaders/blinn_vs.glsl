#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 normal;
uniform mat4 local;
uniform mat4 world;
uniform mat4 view;
uniform mat4 proj;
out vec3 vNormal;
void main()
{
    vNormal = (world * normal).xyz;
    gl_Position = proj * view * world * local * position;
}
