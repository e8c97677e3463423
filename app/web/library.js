// JavaScript helpers of emscripten's own that SDL's Web Audio and event code call: pulled into the
// build through this function's dependencies (the game calls it once at start).
mergeInto(LibraryManager.library, {
  longshot_web_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  longshot_web_helpers: function () {}
});
