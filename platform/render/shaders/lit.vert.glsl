// Flat-shaded faces light the same at every point, so the lighting is worked out per vertex; the
// fragments only look up the shadow and the grain and add the fog. Colours are squared into linear
// light here (the fragment shader encodes the result again).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
layout(location = 8) in vec4 iOcclusionLow;   // ambient light left at the shape's four lower corners
layout(location = 9) in vec4 iOcclusionHigh;  // and at its four upper ones (x-, x+ by z-, z+)
// Per vertex: rgb multiplies the instance's colour (a figure's eyes, a tree's trunk and leaves in
// one mesh), a is how open the spot is to the sky (1 fully). Meshes without it read white and 1.
layout(location = 10) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow-map texture space
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundLight;  // what the ground bounces up, already times the ambient
uniform vec3 uCameraPos;
uniform vec4 uHaze;  // x: its rate per metre (base 2), y: most it takes, z: fall-off per metre up, w: its floor
uniform int uTwoSided;
uniform float uTexScale[10];  // per texture layer: repeats per metre
out vec3 vBase;
out vec3 vSun;
out vec3 vShadow;
out vec3 vEye;
out float vAlpha;
out float vHaze;
out vec2 vUv;
flat out float vLayer;  // the surface texture's layer; negative: a plain surface
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Normals go through the cofactors of the model matrix (its inverse transpose up to scale).
    mat3 a = mat3(m);
    mat3 cof = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
    vec3 n = normalize(cof * aNormal) * sign(dot(a[0], cross(a[1], a[2])));
    // Meshes drawn from both sides light the side the camera sees.
    if (uTwoSided != 0 && dot(n, uCameraPos - w.xyz) < 0.0) n = -n;
    float ndl = max(dot(n, -uSunDir), 0.0);
    // Occlusion baked per corner of the shape's box, blended across it (primitives span -0.5 .. 0.5),
    // times the mesh's own (a model's folds and the underside of its leaves).
    vec3 k = clamp(aPos + 0.5, 0.0, 1.0);
    vec4 oz = mix(iOcclusionLow, iOcclusionHigh, k.y);
    float ao = mix(mix(oz.x, oz.y, k.x), mix(oz.z, oz.w, k.x), k.z) * aTint.a;
    vec3 tinted = iColor.rgb * aTint.rgb;
    vec3 albedo = tinted * tinted;
    // Sky light from above, the ground's bounce from below.
    vec3 hemi = mix(uGroundLight, uAmbient, n.y * 0.5 + 0.5);
    vBase = albedo * hemi * ao + iEmissive.rgb * iEmissive.rgb;
    // The texture is laid on the face's own plane in world metres (the faces are flat), so boxes of
    // any size share one grain; terrain takes grass on the flats and rock on the slopes.
    float layer = floor(iEmissive.w + 0.5);
    if (layer < -1.5) layer = n.y > 0.8 ? 0.0 : 1.0;
    vec3 an = abs(n);
    vec2 p = (an.y >= an.x && an.y >= an.z) ? w.xz : (an.x >= an.z ? w.zy : w.xy);
    vUv = p * (layer >= 0.0 ? uTexScale[int(layer)] : 0.0);
    vLayer = layer;
    // Corners in the open keep all their sunlight; deep ones lose a little of it too.
    vSun = albedo * uSunColor * ndl * (0.75 + 0.25 * ao);
    vec4 s = uShadowMatrix * w;
    vShadow = vec3(s.xy, min(s.z - (0.0004 + 0.0012 * (1.0 - ndl)), 1.0));
    vEye = w.xyz - uCameraPos;
    vAlpha = iColor.a;
    // Haze lies thicker low down: the valleys and the sea fade sooner than the hilltops.
    vHaze = uHaze.y * exp2(-max(w.y - uHaze.w, 0.0) * uHaze.z);
    gl_Position = uViewProj * w;
}
