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
uniform float uTexScale[14];  // per texture layer: repeats per metre
uniform vec4 uFlash;       // a muzzle flash: xyz where it lights from, w how far it reaches (0: none)
uniform vec3 uFlashColor;  // its light at the muzzle, linear
out vec3 vBase;
out vec3 vSun;
out vec3 vShadow;
out vec3 vEye;
out float vAlpha;
out float vHaze;
out vec2 vUv;
flat out float vLayer;  // the surface texture's layer; negative: a plain surface
out vec3 vMix;           // the terrain's grass, rock and dirt (other layers read red alone)
#ifdef GROUND
// The terrain (its own program): where it lies in the baked shade under trees and along walls.
uniform vec4 uGroundBox;  // the shade's corner (x, z) and 1 / its size
out vec2 vGround;
out vec3 vWorn;  // the colour worn ground (dirt) takes over this spot's own
#endif
#ifdef WALLS
// A house's walls (their own program: the windows cost only the walls' pixels): metres along the
// face from its corner and up from the foot; the width of a bay, the wall's height, where the door
// stands along the face (negative: not this face) and 1 for a face with windows (0: a roof).
out vec2 vWall;
flat out vec4 vWallKey;
flat out vec3 vPaint;  // the frames' and the door's paint over the wall's own colour
#endif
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
    float layer = floor(iEmissive.w + 0.5);
    vec3 tinted = iColor.rgb * aTint.rgb;
    vMix = vec3(1.0, 0.0, 0.0);
    if (layer < -1.5 && layer > -2.5) {
        // The ground: its colours per corner are how much grass, rock and dirt lie there; grass
        // takes the terrain's own colour.
        vMix = aTint.rgb / max(aTint.r + aTint.g + aTint.b, 1e-3);
        tinted = iColor.rgb * vMix.r + vec3(0.50, 0.48, 0.45) * vMix.g + vec3(0.50, 0.40, 0.29) * vMix.b;
        layer = 13.0;
    }
    vec3 albedo = tinted * tinted;
    // Sky light from above, the ground's bounce from below.
    vec3 hemi = mix(uGroundLight, uAmbient, n.y * 0.5 + 0.5);
    vBase = albedo * hemi * ao + iEmissive.rgb * iEmissive.rgb;
    if (uFlash.w > 0.0) {
        // The flash lights the faces turned to it, falling off to nothing at its reach.
        vec3 toFlash = uFlash.xyz - w.xyz;
        float d2 = dot(toFlash, toFlash);
        float reach = max(1.0 - d2 / (uFlash.w * uFlash.w), 0.0);
        float facing = max(dot(n, toFlash), 0.0) * inversesqrt(max(d2, 1e-4));
        vBase += albedo * uFlashColor * (facing * reach * reach);
    }
    // The texture is laid on the face's own plane in world metres (the faces are flat), so boxes of
    // any size share one grain.
    float laying = layer > 31.5 ? 2.0 : (layer > 15.5 ? 1.0 : 0.0);
    layer -= laying * 16.0;
    vec3 an = abs(n);
    vec2 p = (an.y >= an.x && an.y >= an.z) ? w.xz : (an.x >= an.z ? w.zy : w.xy);
    vUv = p * (layer >= 0.0 ? uTexScale[int(layer)] : 0.0);
#ifdef WALLS
    vWall = vec2(0.0);
    vWallKey = vec4(1.0, 0.0, -1.0, 0.0);
    vPaint = vec3(1.0);
#endif
    if (laying > 0.5 && abs(aNormal.y) < 0.5) {
        // A box's side in its own metres (primitives span -0.5 .. 0.5): windows fall on storeys and
        // bays whatever the box's size, and a crate's picture fits each face.
        vec3 size = vec3(length(a[0]), length(a[1]), length(a[2]));
        bool front = abs(aNormal.z) > 0.5;
        float width = front ? size.x : size.z;
        vec2 wall = vec2((front ? aPos.x : aPos.z) * width + width * 0.5, (aPos.y + 0.5) * size.y);
        if (laying < 1.5) {
            vUv = wall * uTexScale[int(layer)];
#ifdef WALLS
            // The world builder's rule: a bay every 4 m or more, storeys of 3.2 m; the door in the
            // middle of the front (-z) face.
            float bays = max(1.0, floor(width / 4.0));
            vWall = wall;
            vWallKey = vec4(width / bays, size.y, aNormal.z < -0.5 ? width * 0.5 : -1.0, 1.0);
            // Paint by the house: white, green, blue or brown, a pick from where it stands.
            float pick = fract(sin(dot(m[3].xz, vec2(12.9898, 78.233))) * 43758.5453);
            vec3 paint = pick < 0.4   ? vec3(0.90, 0.88, 0.83)
                         : pick < 0.6 ? vec3(0.26, 0.42, 0.30)
                         : pick < 0.8 ? vec3(0.30, 0.42, 0.56)
                                      : vec3(0.42, 0.28, 0.18);
            vPaint = (paint * paint) / max(albedo, vec3(0.01));
#endif
        } else {
            vUv = wall / max(vec2(width, size.y), vec2(1e-3));
        }
    }
    vLayer = layer;
#ifdef GROUND
    vGround = (w.xz - uGroundBox.xy) * uGroundBox.zw;
    vWorn = vec3(0.25, 0.16, 0.084) / max(albedo, vec3(0.01));  // dirt's colour, squared
#endif
    // Corners in the open keep all their sunlight; deep ones lose a little of it too.
    vSun = albedo * uSunColor * ndl * (0.75 + 0.25 * ao);
    vec4 s = uShadowMatrix * w;
    vShadow = vec3(s.xy, min(s.z - (0.0004 + 0.0012 * (1.0 - ndl)), 1.0));
    vEye = w.xyz - uCameraPos;
    vAlpha = iColor.a;
    // Haze lies thicker low down: the valleys and the sea fade sooner than the hilltops.
    vHaze = uHaze.y * exp2(-max(w.y - uHaze.w, 0.0) * uHaze.z);
    gl_Position = uViewProj * w;
    // A house's sides are the walls' program's, its roof and floor the others': each drops the
    // other's faces outside the view.
#ifdef WALLS
    bool dropped = abs(aNormal.y) > 0.5;
#else
    bool dropped = laying > 0.5 && laying < 1.5 && abs(aNormal.y) < 0.5;
#endif
    if (dropped) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
