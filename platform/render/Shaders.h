#pragma once
// The renderer's GLSL sources (platform/render/shaders/*.glsl, embedded at build time). Each is
// valid both as GLSL 330 core and as GLSL ES 3.00 once ShaderPrefix (GlProgram.h) is put in front.

namespace render::shaders {

extern const char* const kLitVert;
extern const char* const kLitFrag;
extern const char* const kShadowVert;
extern const char* const kShadowFrag;
extern const char* const kSkyVert;
extern const char* const kSkyFrag;
extern const char* const kUiVert;
extern const char* const kUiFrag;
extern const char* const kFxVert;
extern const char* const kFxFrag;
extern const char* const kTone;
extern const char* const kPresentVert;
extern const char* const kPresentFrag;

}  // namespace render::shaders
