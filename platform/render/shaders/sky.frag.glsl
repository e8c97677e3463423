// The sky where nothing solid was drawn: a gradient from the horizon up, the sun's disc and glow,
// and clouds drifting on a plane high over the town (their coverage from the surface textures'
// cloud layer), lit on the sun's side. Colours in linear light, encoded by ToScreen like the scene's.
in vec3 vDir;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;    // where the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uClouds;    // drift x, drift z, cover (0: a clear sky)
uniform vec3 uCloudColor;  // the clouds' lit side
uniform sampler2DArray uDetail;
out vec4 fragColor;
void main() {
    vec3 d = vDir * inversesqrt(dot(vDir, vDir));
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uSky, smoothstep(0.0, 0.45, y))
                      : uHorizon * (1.0 - 0.08 * smoothstep(0.0, -0.3, y));
    // Powers by squaring: the sky covers half the screen, and pow() is dear on a software rasteriser.
    float toSun = max(dot(d, -uSunDir), 0.0);
    float s2 = toSun * toSun, s4 = s2 * s2, s8 = s4 * s4, s24 = s8 * s8 * s8;
    c += uSunColor * (0.25 * s24 + 0.08 * s4);
    if (y > 0.02 && uClouds.z > 0.0) {
        vec2 p = d.xz / (y + 0.06) * 0.12 + uClouds.xy;
        float cover = texture(uDetail, vec3(p, 9.0)).r * smoothstep(0.02, 0.2, y) * uClouds.z;
        vec3 cloud = uCloudColor * (0.6 + 0.4 * s2 * toSun);
        c = mix(c, cloud, cover);
    }
    // The disc itself, over the clouds' thin edges.
    c = mix(c, max(uSunColor, vec3(0.35)) * 2.5, smoothstep(0.99955, 0.99975, toSun));
    fragColor = vec4(ToScreen(c), 1.0);
}
