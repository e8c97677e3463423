// Programs from this source: with the shadow map (SHADOWED defined; SOFT for several lookups), and
// without (the held weapon, and whatever lies wholly outside the map); WATER for the sea's surface;
// WALLS for the houses' walls, with their windows and doors; GROUND for the terrain, with its shade.
in vec3 vBase;
in vec3 vSun;
in vec3 vShadow;
in vec3 vEye;
in float vAlpha;
in float vHaze;
in vec2 vUv;
flat in float vLayer;
in vec3 vMix;
#ifdef GROUND
in vec2 vGround;
in vec3 vWorn;
// Red: 1 open to the sky, less under trees and at the foot of walls; green: how worn to dirt the
// ground is along the streets' edges.
uniform sampler2D uGroundShade;
#endif
#ifdef WALLS
in vec2 vWall;
flat in vec4 vWallKey;
flat in vec3 vPaint;
#endif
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
#ifdef WALLS
// How much of the pixel a rectangle of half size `h` around the origin covers, `px` the pixel's
// footprint in metres: edges stay smooth up close and do not crawl as the view moves.
float Cover(vec2 q, vec2 h, vec2 px) {
    vec2 c = clamp((h - abs(q)) / px + 0.5, 0.0, 1.0);
    return c.x * c.y;
}
// A house's windows (frame, sill, two panes a side that show the sky a little) on every storey,
// and its door at the foot of the front. `c` is the lit wall, `lit` its sunlight.
vec3 Walls(vec3 c, float lit) {
    vec2 p = vWall;
    float bay = vWallKey.x;
    vec2 px = max(fwidth(p), vec2(1e-3));
    float storey = floor((p.y - 0.2) / 3.2);
    // Storeys whose window fits under the top, as the world builder lays its panes.
    float storeys = min(max(1.0, floor(vWallKey.y / 3.2)), floor((vWallKey.y - 2.6) / 3.2) + 1.0);
    float column = floor(p.x / bay);
    vec2 q = vec2(p.x - (column + 0.5) * bay, p.y - 1.8 - storey * 3.2);
    float on = step(0.0, storey) * step(storey + 0.5, storeys);
    // The door takes the ground floor's window where the two would meet.
    vec2 dq = vec2(p.x - vWallKey.z, p.y - 1.1);
    float doorHere = vWallKey.z >= 0.0 ? 1.0 : 0.0;
    if (doorHere > 0.5 && storey < 0.5 && abs((column + 0.5) * bay - vWallKey.z) < 1.4) on = 0.0;
    float opening = on * Cover(q, vec2(0.74, 0.82), px);
    float glass = on * Cover(q, vec2(0.62, 0.7), px) * (1.0 - Cover(q, vec2(0.04, 0.7), px)) *
                  (1.0 - Cover(q - vec2(0.0, 0.26), vec2(0.62, 0.035), px));
    float sill = on * Cover(q + vec2(0.0, 0.88), vec2(0.86, 0.06), px);
    float shade = on * Cover(q + vec2(0.0, 0.99), vec2(0.8, 0.05), px);
    float door = doorHere * Cover(dq, vec2(0.6, 1.1), px);
    float doorFrame = doorHere * Cover(dq - vec2(0.0, 0.06), vec2(0.72, 1.18), px);
    // Far off, where a window shrinks under a pixel, the average of its parts instead of a
    // flicker between them.
    float far = smoothstep(0.4, 0.9, max(px.x, px.y));
    float windows = (1.6 * 1.52) / (bay * 3.2) * on;
    opening = mix(opening, windows, far);
    glass = mix(glass, windows * 0.78, far);
    sill = mix(sill, windows * 0.15, far);
    vec3 paint = c * vPaint;
    // The panes: a dark room behind, the sky's light on the glass, brighter toward the top.
    vec3 sky = uFogColor * (0.22 + 0.2 * smoothstep(-0.7, 0.7, q.y + 0.5 * q.x)) * (0.6 + 0.4 * lit);
    vec3 pane = c * 0.04 + sky;
    c *= 1.0 - 0.35 * shade;
    c = mix(c, paint, clamp(opening + sill + doorFrame, 0.0, 1.0));
    c = mix(c, paint * (0.5 + 0.1 * step(0.0, sin(dq.y * 9.0))), door);
    return mix(c, pane, glass);
}
#endif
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
#ifdef GROUND
    // Shaded ground loses most of the sky's light and a little of the sun's (what the shadow map,
    // too coarse for a bush, leaves out).
    vec2 shade = texture(uGroundShade, vGround).rg;
    float open = shade.r;
    vec3 c = (vBase * open + vSun * lit * (0.75 + 0.25 * open)) * mix(vec3(1.0), vWorn, shade.g);
    vec3 grains = mix(vMix, vec3(0.0, 0.0, 1.0), shade.g);
#else
    vec3 c = vBase + vSun * lit;
    vec3 grains = vMix;
#endif
    if (vLayer >= 0.0) {
        // The grain was painted to multiply what the screen shows: squared, it does so in linear light.
        float g = dot(texture(uDetail, vec3(vUv, vLayer)).rgb, grains) * 2.0;
        c *= g * g;
    }
#ifdef WALLS
    c = Walls(c, lit);
#endif
#endif
    // Fog: a ramp that reaches the fog's colour at the end of the view, plus haze that builds up
    // from the eye, thicker low down.
    float ramp = clamp(d * uFog.x + uFog.y, 0.0, 1.0);
    float haze = vHaze * (1.0 - exp2(-d * uHaze.x));
    float f = (ramp + (1.0 - ramp) * haze) * uFog.z;
    fragColor = vec4(ToScreen(mix(c, uFogColor, f)), vAlpha);
}
