// The page's clock, emscripten_get_now() (the frame's own timing for --stats, frame pacing, the
// time slices between frames), as Emscripten has it but with `performance` looked up once:
// window.performance is a getter into the browser each time it is read, and that read cost twice
// what the clock itself does (about 0.25 µs a call against 0.08 µs, in Chromium).
mergeInto(LibraryManager.library, {
  emscripten_get_now__postset: 'var canglanPerformance = performance;',
  emscripten_get_now: function() { return canglanPerformance.now(); },
});
