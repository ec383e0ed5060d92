# The download is the web build's first cost: optimise for size, across the whole program at link
# time. Against -O3 this makes the wasm a third smaller, and a phone on 4G starts sooner for it
# (less to fetch and to compile); the frame rate stays the same (bench/README.md).
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG -flto")

# The browser build's libraries. fmt, nlohmann-json, glm and stb are header-only (fmt in its
# header-only mode), so the host's Debian headers serve the wasm build too. They are linked into
# one folder of their own: putting /usr/include itself on the path would pull the host's libc
# headers over Emscripten's.
set(STACKNEST_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${STACKNEST_WEB_INCLUDE})
foreach(dir fmt nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (./dev setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${STACKNEST_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(stacknest_web_headers INTERFACE)
target_include_directories(stacknest_web_headers SYSTEM INTERFACE ${STACKNEST_WEB_INCLUDE})

# With a fixed separator fmt never touches std::locale, which would link in every facet of the C++
# library (money, time and wide-character facets). The game formats nothing with "L".
add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE stacknest_web_headers)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY "FMT_STATIC_THOUSANDS_SEPARATOR=','")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE stacknest_web_headers)
add_library(glm::glm INTERFACE IMPORTED)
target_link_libraries(glm::glm INTERFACE stacknest_web_headers)

# Emscripten's linker runs its JavaScript tools under node, which finds their modules (acorn and
# friends) only through NODE_PATH on Debian.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# -Wshadow=local is g++'s; clang (Emscripten's compiler) has no such option and would fail on it.
list(REMOVE_ITEM STACKNEST_WARNINGS -Wshadow=local)
# Its libc++ has only <experimental/coroutine>, which clang 14 flags as deprecated on every use.
list(APPEND STACKNEST_WARNINGS -Wno-deprecated-experimental-coroutine)

