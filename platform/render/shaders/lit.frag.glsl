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
    }
    float f = clamp(length(vEye) * uFog.x + uFog.y, 0.0, uFog.z);
    fragColor = vec4(mix(c, uFogColor, f), vAlpha);
}
