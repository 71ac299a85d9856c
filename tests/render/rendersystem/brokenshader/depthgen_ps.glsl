#version 330 core
// Does not compile: the record must report a built-in program that failed.
out vec4 outPSColor;
void main() { outPSColor = undefinedValue; }
