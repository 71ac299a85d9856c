#version 330 core
in vec3 vNormal;
in vec2 vTexCoord;
uniform vec3 viewDir;
uniform vec3 lightDir;
uniform vec4 diffuseColor;
uniform vec4 ambientColor;
uniform vec4 specColor;
uniform sampler2D slot0;
out vec4 outPSColor;
void main()
{
    vec4 c = texture(slot0, vTexCoord);
    vec3 n = normalize(vNormal);
    float d = max(dot(lightDir, n), 0.0);
    float s = 0.0;
    if (d > 0.0)
        s = pow(max(dot(normalize(lightDir + viewDir), n), 0.0), specColor.w);
    vec3 ambient = ambientColor.rgb * c.rgb;
    vec3 diffuse = diffuseColor.rgb * c.rgb;
    outPSColor = vec4(ambient + diffuse * d + specColor.rgb * s, c.a * ambientColor.a);
}
