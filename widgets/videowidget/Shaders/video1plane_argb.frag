#version 330 core

in vec2 uv;
uniform sampler2D slot0;
out vec4 outColor;

vec3 Checkerboard()
{
    float cx = mod(floor(gl_FragCoord.x / 10.0), 2.0);
    float c = mod(floor(gl_FragCoord.y / 10.0) + cx, 2.0);
    return vec3(c > 0.5 ? 1.0 : 0.7);
}

void main()
{
    // The bytes are alpha, red, green, blue, read as r, g, b, a.
    vec4 texel = texture(slot0, uv);
    outColor = vec4(mix(texel.gba, Checkerboard(), 1.0 - texel.r), 1.0);
}
