#version 330 core

in vec2 uv;
uniform sampler2D slot0;
uniform sampler2D slot1;
uniform sampler2D slot2;
uniform sampler2D slot3;
uniform sampler3D slot4;
out vec4 outColor;

// 10-pixel cells, white and grey 0.7, where the frame is transparent.
vec3 Checkerboard()
{
    float cx = mod(floor(gl_FragCoord.x / 10.0), 2.0);
    float c = mod(floor(gl_FragCoord.y / 10.0) + cx, 2.0);
    return vec3(c > 0.5 ? 1.0 : 0.7);
}

void main()
{
    vec3 yuv = vec3(texture(slot0, uv).r, texture(slot1, uv).r, texture(slot2, uv).r);
    float alpha = texture(slot3, uv).r;
    vec3 color = texture(slot4, yuv * (255.0 / 256.0) + 1.0 / 512.0).rgb;
    outColor = vec4(mix(color, Checkerboard(), 1.0 - alpha), 1.0);
}
