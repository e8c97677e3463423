// Two programs from this source: with the shadow map (SHADOWED defined), and without (the held
// weapon, and whatever lies wholly outside the map).
in vec3 vBase;
in vec3 vSun;
in vec3 vShadow;
in vec3 vEye;
in float vAlpha;
in vec2 vUv;
flat in float vLayer;
uniform sampler2DArray uDetail;  // greys around one half: the surface's grain
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uTime;  // seconds of game time, for the waves
uniform vec3 uFogColor;
uniform vec3 uFog;  // factor = clamp(distance * x + y, 0, z): z is 0 without fog
#ifdef SHADOWED
uniform sampler2DShadow uShadow;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWED
    // Outside the map is lit (the map's edge texels are clamped, not bordered: phones have no
    // border colour).
    float lit = texture(uShadow, vShadow);
    bvec4 outside = bvec4(lessThan(vShadow.xy, vec2(0.0)), greaterThan(vShadow.xy, vec2(1.0)));
    if (any(outside)) lit = 1.0;
    vec3 c = vBase + vSun * lit;
#else
    vec3 c = vBase + vSun;
#endif
    if (vLayer >= 0.0) {
        c *= texture(uDetail, vec3(vUv, vLayer)).r * 2.0;
    } else if (vLayer < -2.5) {
        // Water: a few long swells and shorter crossing waves tilt the normal; the sun glints
        // where they face it between the eye and the sun, and the sea pales toward the horizon.
        vec2 q = vUv;
        float t = uTime;
        vec2 g = vec2(cos(q.x * 0.21 + t * 0.9) + 0.5 * cos((q.x + q.y) * 0.73 - t * 1.6) + 0.25 * cos(q.x * 2.3 + q.y * 1.1 + t * 2.7),
                      cos(q.y * 0.27 + t * 0.7) + 0.5 * cos((q.x - q.y) * 0.61 + t * 1.3) + 0.25 * cos(q.y * 2.1 - q.x * 1.4 + t * 2.3));
        vec3 n = normalize(vec3(g.x * 0.07, 1.0, g.y * 0.07));
        vec3 v = normalize(-vEye);
        vec3 h = normalize(v - uSunDir);
        float glint = pow(max(dot(n, h), 0.0), 220.0) * 3.0 + pow(max(dot(n, h), 0.0), 30.0) * 0.12;
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
        c = c * (0.94 + 0.06 * g.x) + uSunColor * glint + vec3(0.55, 0.62, 0.7) * fresnel * 0.5;
    }
    float f = clamp(length(vEye) * uFog.x + uFog.y, 0.0, uFog.z);
    fragColor = vec4(mix(c, uFogColor, f), vAlpha);
}
