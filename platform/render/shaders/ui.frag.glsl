in vec2 vUv;
in vec4 vColor;
in float vPicture;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() {
    // One sample a pixel: the font atlas's coverage, or a picture's colour (no mipmaps, so the
    // branch needs no derivatives).
    if (vPicture > 0.5)
        fragColor = vColor * textureLod(uPictures, vUv, 0.0);
    else
        fragColor = vec4(vColor.rgb, vColor.a * textureLod(uAtlas, vUv, 0.0).r);
}
