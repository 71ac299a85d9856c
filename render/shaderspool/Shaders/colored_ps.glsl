#version 330 core
uniform vec4 diffuseColor;
out vec4 outPSColor;
void main()
{
    outPSColor = diffuseColor;
}
