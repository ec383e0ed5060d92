# Build-time tools run on every asset build: keep them optimised and free of sanitizer
# runtimes even in debug builds, so the pipeline stays quick.
function(stacknest_build_tool target)
  target_compile_options(${target} PRIVATE -O2 -fno-sanitize=all)
  target_link_options(${target} PRIVATE -fno-sanitize=all)
endfunction()
