#version 330 core
in vec4 vColor;
out vec4 outPSColor;
void main()
{
    outPSColor = vColor;
}
