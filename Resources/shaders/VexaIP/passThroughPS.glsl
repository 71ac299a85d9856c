#version 330 core
in vec2 outTexCoord;
uniform sampler2D slot0;
out vec4 outPSColor;
void main()
{
    outPSColor = texture(slot0, outTexCoord);
}
