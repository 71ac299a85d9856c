#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 normal;
layout(location = 2) in vec2 texCoord;
uniform mat4 local;
uniform mat4 world;
uniform mat4 view;
uniform mat4 proj;
out vec3 vNormal;
out vec2 vTexCoord;
void main()
{
    vNormal = (world * normal).xyz;
    vTexCoord = texCoord;
    gl_Position = proj * view * world * local * position;
}
