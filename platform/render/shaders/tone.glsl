// Put in front of the scene's fragment shaders. Light is added up in linear values; the screen
// wants gamma-encoded ones. A filmic curve rolls bright light off instead of clipping it to white,
// then gamma 2 encodes (a square root: pow() is dear on software rasterisers). Colours come in
// squared (gamma 2 decoded) to match.
uniform float uExposure;
vec3 ToScreen(vec3 c) {
    c *= uExposure;
    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    return sqrt(clamp(c, 0.0, 1.0));
}
