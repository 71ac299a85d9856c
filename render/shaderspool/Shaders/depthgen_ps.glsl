#version 330 core
in vec4 vEyePosition;
out vec4 outPSColor;
void main()
{
    outPSColor = vec4(vEyePosition.z);
}
