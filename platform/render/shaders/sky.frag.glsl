in vec3 vDir;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float y = vDir.y * inversesqrt(dot(vDir, vDir));
    vec3 c = y >= 0.0 ? mix(uHorizon, uSky, smoothstep(0.0, 0.45, y))
                      : uHorizon * (1.0 - 0.08 * smoothstep(0.0, -0.3, y));
    fragColor = vec4(c, 1.0);
}
