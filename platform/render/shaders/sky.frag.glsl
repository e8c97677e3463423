// The sky where nothing solid was drawn: a gradient from the horizon up, the sun's disc and glow,
// and clouds drifting on a plane high over the town (their coverage from the surface textures'
// cloud layer), lit on the sun's side.
in vec3 vDir;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;    // where the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uClouds;    // drift x, drift z, cover (0: a clear sky)
uniform sampler2DArray uDetail;
out vec4 fragColor;
void main() {
    vec3 d = vDir * inversesqrt(dot(vDir, vDir));
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uSky, smoothstep(0.0, 0.45, y))
                      : uHorizon * (1.0 - 0.08 * smoothstep(0.0, -0.3, y));
    float toSun = max(dot(d, -uSunDir), 0.0);
    c += uSunColor * (0.25 * pow(toSun, 24.0) + 0.08 * pow(toSun, 4.0));
    if (y > 0.02 && uClouds.z > 0.0) {
        vec2 p = d.xz / (y + 0.06) * 0.12 + uClouds.xy;
        float cover = texture(uDetail, vec3(p, 9.0)).r * smoothstep(0.02, 0.2, y) * uClouds.z;
        vec3 cloud = mix(vec3(0.78, 0.8, 0.84), vec3(1.0), 0.4 + 0.6 * pow(toSun, 3.0)) * (0.75 + 0.25 * uSunColor);
        c = mix(c, cloud, cover);
    }
    // The disc itself, over the clouds' thin edges.
    c = mix(c, vec3(1.0, 0.97, 0.9) * max(uSunColor, vec3(0.6)) * 1.4, smoothstep(0.99955, 0.99975, toSun));
    fragColor = vec4(c, 1.0);
}
