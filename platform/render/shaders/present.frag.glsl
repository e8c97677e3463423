// The 3D view, drawn at its own resolution, onto the screen: scaled up by filtering, or (FXAA)
// with its edges smoothed: where the brightness steps across a pixel, the pixel is blended along
// the step's direction, as far as the contrast asks and no further than a few pixels.
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the view's texture
out vec4 fragColor;
#ifdef FXAA
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    float lm = Luma(m);
    float nw = Luma(texture(uScene, vUv + vec2(-uTexel.x, uTexel.y)).rgb);
    float ne = Luma(texture(uScene, vUv + uTexel).rgb);
    float sw = Luma(texture(uScene, vUv - uTexel).rgb);
    float se = Luma(texture(uScene, vUv + vec2(uTexel.x, -uTexel.y)).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {  // flat here: nothing to smooth
        fragColor = vec4(m, 1.0);
        return;
    }
    // Across the step is the brightness gradient; along it is the blur's direction.
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-6.0), vec2(6.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb + texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
#else
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
#endif
