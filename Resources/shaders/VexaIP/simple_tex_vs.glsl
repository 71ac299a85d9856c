#version 330 core
// A layer quad: texture coordinates through `local`, positions through `world`.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 local;
uniform mat4 world;
out vec2 outTexCoord;
void main()
{
    outTexCoord = (local * vec4(texCoord.x, texCoord.y, 0.0, 1.0)).xy;
    gl_Position = world * position;
}
