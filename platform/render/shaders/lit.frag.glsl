// Programs from this source: with the shadow map (SHADOWED defined; SOFT for several lookups), and
// without (the held weapon, and whatever lies wholly outside the map); WATER for the sea's surface.
in vec3 vBase;
in vec3 vSun;
in vec3 vShadow;
in vec3 vEye;
in float vAlpha;
in float vHaze;
in vec2 vUv;
flat in float vLayer;
uniform sampler2DArray uDetail;  // greys around one half: the surface's grain
uniform vec3 uFogColor;
uniform vec3 uFog;   // ramp = clamp(distance * x + y, 0, 1); z is 0 without fog
uniform vec4 uHaze;  // see the vertex shader
#ifdef SHADOWED
uniform sampler2DShadow uShadow;
uniform vec2 uShadowTexel;
#endif
#ifdef WATER
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uCameraPos;
uniform vec2 uWaves;  // x: the clock in seconds, y: wave height (0: a still, flat sheen)
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWED
    // Outside the map is lit (the map's edge texels are clamped, not bordered: phones have no
    // border colour).
#ifdef SOFT
    // Four filtered lookups a texel and a half apart: a soft edge about four texels wide.
    vec2 o = uShadowTexel * 0.75;
    float lit = 0.25 * (texture(uShadow, vec3(vShadow.xy + vec2(-o.x, -o.y), vShadow.z)) +
                        texture(uShadow, vec3(vShadow.xy + vec2(o.x, -o.y), vShadow.z)) +
                        texture(uShadow, vec3(vShadow.xy + vec2(-o.x, o.y), vShadow.z)) +
                        texture(uShadow, vec3(vShadow.xy + vec2(o.x, o.y), vShadow.z)));
#else
    float lit = texture(uShadow, vShadow);
#endif
    bvec4 outside = bvec4(lessThan(vShadow.xy, vec2(0.0)), greaterThan(vShadow.xy, vec2(1.0)));
    if (any(outside)) lit = 1.0;
#else
    float lit = 1.0;
#endif
    float d = length(vEye);
#ifdef WATER
    // Waves as a sum of travelling slopes; the surface reflects the sky (more of it at a glancing
    // view) and glints where the sun's reflection meets the eye.
    vec3 wp = vEye + uCameraPos;
    float t = uWaves.x;
    vec2 slope = vec2(0.0);
    if (uWaves.y > 0.0) {
        float fade = uWaves.y / (1.0 + d * 0.01);  // far waves blend into a calm sheen, not noise
        float a1 = dot(wp.xz, vec2(0.21, 0.13)) + t * 1.3;
        float a2 = dot(wp.xz, vec2(-0.11, 0.37)) + t * 1.9;
        float a3 = dot(wp.xz, vec2(0.57, -0.41)) + t * 2.7;
        slope = fade * (vec2(0.21, 0.13) * cos(a1) + vec2(-0.11, 0.37) * cos(a2) * 0.7 +
                        vec2(0.57, -0.41) * cos(a3) * 0.35);
    }
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 v = -vEye / max(d, 1e-3);
    vec3 r = reflect(-v, n);
    float cosv = clamp(dot(n, v), 0.0, 1.0);
    float f1 = 1.0 - cosv, f2 = f1 * f1;
    float fresnel = 0.03 + 0.97 * f2 * f2 * f1;
    vec3 sky = mix(uHorizon, uSky, clamp(r.y * 2.0, 0.0, 1.0));
    float g = max(dot(r, -uSunDir), 0.0);
    float g2 = g * g, g4 = g2 * g2, g8 = g4 * g4, g16 = g8 * g8, g64 = g16 * g16 * g16 * g16;
    float glint = g64 * g64 * 6.0 + g16 * 0.15;
    vec3 c = mix(vBase + vSun * lit * 0.4, sky, fresnel) + uSunColor * glint * lit;
#else
    vec3 c = vBase + vSun * lit;
    if (vLayer >= 0.0) {
        // The grain was painted to multiply what the screen shows: squared, it does so in linear light.
        float g = texture(uDetail, vec3(vUv, vLayer)).r * 2.0;
        c *= g * g;
    }
#endif
    // Fog: a ramp that reaches the fog's colour at the end of the view, plus haze that builds up
    // from the eye, thicker low down.
    float ramp = clamp(d * uFog.x + uFog.y, 0.0, 1.0);
    float haze = vHaze * (1.0 - exp2(-d * uHaze.x));
    float f = (ramp + (1.0 - ramp) * haze) * uFog.z;
    fragColor = vec4(ToScreen(mix(c, uFogColor, f)), vAlpha);
}
