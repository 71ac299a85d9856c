#version 330 core
in vec3 vNormal;
uniform vec3 viewDir;
uniform vec3 lightDir;
uniform vec4 diffuseColor;
uniform vec4 ambientColor;
uniform vec4 specColor;
out vec4 outPSColor;
void main()
{
    vec3 n = normalize(vNormal);
    float d = max(dot(lightDir, n), 0.0);
    float s = 0.0;
    if (d > 0.0)
        s = pow(max(dot(normalize(lightDir + viewDir), n), 0.0), specColor.w);
    outPSColor = vec4(ambientColor.rgb + diffuseColor.rgb * d + specColor.rgb * s, ambientColor.a);
}
