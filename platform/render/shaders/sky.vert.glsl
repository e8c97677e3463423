// Drawn after the solid scene at the far plane, so only the pixels nothing covers are shaded. The
// view ray is linear across the screen, so the vertices carry it and the fragments only normalise.
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = (w.xyz - uCameraPos * w.w) * sign(w.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
