# The browser build's libraries, built with emscripten by tools/web.sh into LONGSHOT_WEB_PREFIX, as
# the same targets the desktop build finds on the system. The header-only libraries come from the
# system through a folder that holds only them (the system's include folder would bring glibc's).
if(NOT LONGSHOT_WEB_PREFIX OR NOT EXISTS "${LONGSHOT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LONGSHOT_WEB_PREFIX must name the libraries built by tools/web.sh")
endif()
set(_p "${LONGSHOT_WEB_PREFIX}")

# Real threads (SharedArrayBuffer) and C++ exceptions, in every library of the game.
add_compile_options(-pthread -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

set(_hdr "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_hdr}")
foreach(h nlohmann stb)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing (Debian packages nlohmann-json3-dev, libstb-dev)")
  endif()
  if(NOT EXISTS "${_hdr}/${h}")
    file(CREATE_LINK "/usr/include/${h}" "${_hdr}/${h}" SYMBOLIC)
  endif()
endforeach()

# name, include folders, libraries
function(_web_lib name includes libs)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${includes})
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

_web_lib(nlohmann_json::nlohmann_json "${_hdr}" "")
_web_lib(SQLite::SQLite3 "${_p}/include" "${_p}/lib/libsqlite3.a")
_web_lib(SDL2::SDL2 "${_p}/include/SDL2;${_hdr}" "${_p}/lib/libSDL2.a")
# WebGL 2 and EGL come with emscripten's own JavaScript libraries: nothing to link by name.
_web_lib(OpenGL::GL "" "")
_web_lib(OpenGL::EGL "" "")

add_library(bulletphys INTERFACE)
target_include_directories(bulletphys SYSTEM INTERFACE "${_p}/include/bullet")
target_link_libraries(bulletphys INTERFACE "${_p}/lib/libBulletDynamics.a" "${_p}/lib/libBulletCollision.a" "${_p}/lib/libLinearMath.a")
add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE "${_p}/include/recastnavigation")
target_link_libraries(recastnav INTERFACE "${_p}/lib/libDetourCrowd.a" "${_p}/lib/libDetour.a" "${_p}/lib/libRecast.a")
