// Every effect's shape is drawn here from the sprite's own coordinates, so the effects need no
// texture: a few multiplies a pixel, cheap enough for a software rasteriser and a phone. Output is
// premultiplied: covering sprites blend over what is behind, light-adding ones (alpha 0) add to it,
// both in one draw.
in vec4 vColor;
in vec3 vShape;
out vec4 fragColor;
void main() {
    vec2 q = vShape.xy;
    float add = vShape.z > 7.5 ? 1.0 : 0.0;
    float s = vShape.z - add * 8.0;
    vec3 rgb = vColor.rgb;
    float a = 1.0;
    if (s < 0.5) {
        // Flat: the quad as it is.
    } else if (s < 1.5) {
        // Puff: a soft round cloud with a few lumps, thicker in the middle.
        float r2 = dot(q, q);
        float lumps = 0.8 + 0.2 * sin(q.x * 5.0 + 1.3) * sin(q.y * 4.3 + 0.7);
        a = clamp(1.0 - r2 * lumps * 1.1, 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
        rgb *= 0.85 + 0.15 * (q.y * 0.5 + 0.5);  // lit a little from above
    } else if (s < 2.5) {
        // Spark: x across the line, y from its tail (-1) to its head (1); a white-hot core.
        float across = 1.0 - q.x * q.x;
        a = across * across;
        rgb = mix(rgb, vec3(1.0, 0.97, 0.85), across * across * across);
    } else if (s < 3.5) {
        // Chip: a hard-edged shard, a blunt diamond, darker on one side.
        float d = max(abs(q.x) * 0.75 + abs(q.y) * 0.55, abs(q.y) * 0.9);
        float w = max(fwidth(d), 1e-3);
        a = clamp((0.78 - d) / w, 0.0, 1.0);
        rgb *= q.x + q.y > 0.0 ? 1.1 : 0.75;
    } else if (s < 4.5) {
        // Droplet: a round drop, dark inside with a bright rim catching the light.
        float r = length(q);
        float w = max(fwidth(r), 1e-3);
        a = clamp((0.85 - r) / w, 0.0, 1.0);
        float rim = smoothstep(0.35, 0.8, r) * clamp(0.6 - q.x * 0.4 + q.y * 0.4, 0.0, 1.0);
        rgb = rgb * (0.8 + 0.6 * rim);
    } else if (s < 5.5) {
        // Glint: a four-pointed star with a round core.
        vec2 b = abs(q);
        float ray = max(clamp(1.0 - b.x * 7.0, 0.0, 1.0) * (1.0 - b.y), clamp(1.0 - b.y * 7.0, 0.0, 1.0) * (1.0 - b.x));
        float core = clamp(1.0 - dot(q, q) * 6.0, 0.0, 1.0);
        a = max(ray, core);
    } else if (s > 6.5) {
        // Wake: soft across, even along.
        float across = 1.0 - q.x * q.x;
        a = across * across;
    } else {
        // Hole: a dark core in a ragged ring of crushed surface that fades to nothing.
        float r = length(q);
        float ang = atan(q.y, q.x);
        float ragged = 1.0 + 0.12 * sin(ang * 7.0) + 0.06 * sin(ang * 13.0 + 2.0);
        float rr = r * ragged;
        float core = 1.0 - smoothstep(0.22, 0.32, rr);
        float ring = (1.0 - smoothstep(0.45, 1.0, rr)) * 0.55;
        a = max(core, ring);
        rgb = mix(rgb * 1.9 + 0.06, rgb, core);
    }
    a *= vColor.a;
    fragColor = vec4(rgb * a, a * (1.0 - add));
}
