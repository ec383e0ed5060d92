# Warning flags applied to the project's own targets only.
set(STACKNEST_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(STACKNEST_WERROR)
  list(APPEND STACKNEST_WARNINGS -Werror)
endif()

function(stacknest_warnings target)
  target_compile_options(${target} PRIVATE ${STACKNEST_WARNINGS})
endfunction()
