#version 330 core
in vec2 outTexCoord;
uniform sampler2D slot0;
uniform sampler2D slot1;
uniform vec4 params0;
uniform vec4 params1;
uniform vec4 params2;
uniform vec4 params3;
uniform vec4 params4;
uniform vec4 params5;
uniform vec4 params6;
uniform vec4 params7;
out vec4 outPSColor;
void main()
{
    vec4 overlay = texture(slot1, outTexCoord);
    vec4 colour = mix(texture(slot0, outTexCoord), overlay, overlay.a);
    // Exact key colours of the enabled layers take their display colour;
    // a later layer sees what an earlier one made.
    vec4 keys[4] = vec4[4](params0, params2, params4, params6);
    vec4 shown[4] = vec4[4](params1, params3, params5, params7);
    for (int k = 0; k < 4; ++k) {
        if (keys[k].a > 0.0 && colour.rgb == keys[k].rgb)
            colour.rgb = shown[k].rgb;
    }
    outPSColor = colour;
}
