# The game for the browser, configured by scripts/build-web under emcmake (Debian's
# emscripten). Bullet and SQLite come from COPPERDRAKE_WEB_DEPS, which the script builds
# from Debian's source packages; glm, nlohmann-json and stb are the system's header-only
# libraries, seen through a folder of links so that the host's C headers stay out of the
# compile. The window, input and sound are the browser's (platform/web/); the rest of
# the code is the desktop game's.

set(COPPERDRAKE_WEB_DEPS "" CACHE PATH "Bullet and SQLite built for the browser (scripts/build-web)")
foreach(archive libsqlite3.a libBulletDynamics.a libBulletCollision.a libLinearMath.a)
  if(NOT EXISTS "${COPPERDRAKE_WEB_DEPS}/lib/${archive}")
    message(FATAL_ERROR "COPPERDRAKE_WEB_DEPS: ${COPPERDRAKE_WEB_DEPS}/lib/${archive} is missing; run scripts/build-web")
  endif()
endforeach()

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(folder glm nlohmann stb)
  if(NOT EXISTS "${host_headers}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${host_headers}/${folder}" SYMBOLIC)
  endif()
endforeach()

# C++ exceptions stay on (the content loader reports a broken file through them), as
# WebAssembly exceptions: emulated ones send every call that may unwind through JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The coroutine names come from std::experimental (web/include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(web_libraries INTERFACE)
target_include_directories(web_libraries SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/include" "${host_headers}" "${COPPERDRAKE_WEB_DEPS}/include"
                           "${COPPERDRAKE_WEB_DEPS}/include/bullet")
target_link_libraries(web_libraries INTERFACE
  "${COPPERDRAKE_WEB_DEPS}/lib/libBulletDynamics.a" "${COPPERDRAKE_WEB_DEPS}/lib/libBulletCollision.a"
  "${COPPERDRAKE_WEB_DEPS}/lib/libLinearMath.a" "${COPPERDRAKE_WEB_DEPS}/lib/libsqlite3.a")
target_compile_definitions(web_libraries INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# The platform library: the desktop's, less what needs SDL, SDL_mixer, cpp-httplib, dlopen
# or threads, plus the browser's backends.
set(src "${PROJECT_SOURCE_DIR}/src")
file(GLOB_RECURSE platform_sources CONFIGURE_DEPENDS "${src}/platform/*.cpp")
list(FILTER platform_sources EXCLUDE REGEX
  "/platform/(device|sdl)/|/render/Window\\.cpp$|/sound/(SdlMixerBackend|DeferredAudioBackend)\\.cpp$|/leaderboard/NetworkLeaderboard\\.cpp$")
add_library(platform STATIC ${platform_sources})
target_include_directories(platform PUBLIC "${src}")
target_link_libraries(platform PUBLIC web_libraries PRIVATE copperdrake_warnings)
target_compile_definitions(platform PRIVATE COPPERDRAKE_CONTENT_DIR="/content" COPPERDRAKE_SOUND_DIR="/sounds")

# The game's own folders, and the parts of app/ a page uses.
set(game_sources)
foreach(folder audio core meta world shell services)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${src}/${folder}/*.cpp")
  list(APPEND game_sources ${sources})
endforeach()
add_executable(copperdrake ${game_sources} "${src}/app/WebMain.cpp" "${src}/app/GameSession.cpp" "${src}/app/GameComponents.cpp")
target_link_libraries(copperdrake PRIVATE platform copperdrake_warnings)

# Build-time tools run under node, writing to the real file system.
function(copperdrake_node_tool name source)
  add_executable(${name} "${source}")
  target_include_directories(${name} PRIVATE "${src}")
  target_include_directories(${name} SYSTEM PRIVATE "${host_headers}")
  target_link_libraries(${name} PRIVATE copperdrake_warnings)
  # One file: this emscripten would fetch() a separate .wasm, which node 18 and later cannot do for a path.
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1)
endfunction()
copperdrake_node_tool(copperdrake_soundsynth "${PROJECT_SOURCE_DIR}/tools/SoundSynth.cpp")
copperdrake_node_tool(copperdrake_webicon "${PROJECT_SOURCE_DIR}/tools/WebIcon.cpp")

set(out "${CMAKE_BINARY_DIR}")
set(sounds "${CMAKE_BINARY_DIR}/sounds")
add_custom_command(OUTPUT "${sounds}/clips.stamp"
  COMMAND node "$<TARGET_FILE:copperdrake_soundsynth>" --web "${sounds}"
  DEPENDS copperdrake_soundsynth
  COMMENT "Synthesising sound clips into ${sounds}" VERBATIM)
add_custom_command(OUTPUT "${out}/icon-192.png" "${out}/icon-512.png"
  COMMAND node "$<TARGET_FILE:copperdrake_webicon>" "${out}" 192 512
  DEPENDS copperdrake_webicon
  COMMENT "Drawing the app icon" VERBATIM)
set(page_files index.html manifest.webmanifest)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT "${out}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/web/${file}" "${out}/${file}"
    DEPENDS "${PROJECT_SOURCE_DIR}/web/${file}" VERBATIM)
  list(APPEND page_outputs "${out}/${file}")
endforeach()
add_custom_target(copperdrake_page ALL DEPENDS "${sounds}/clips.stamp" "${out}/icon-192.png" "${out}/icon-512.png" ${page_outputs})
add_dependencies(copperdrake copperdrake_page)

# The content, the clips and the fonts go into copperdrake.data, at the paths the game
# reads them from; the fonts keep their system paths.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
          /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
set(packed "--preload-file=${PROJECT_SOURCE_DIR}/content@/content" "--preload-file=${sounds}@/sounds" "--exclude-file=*.stamp")
foreach(font ${fonts})
  list(APPEND packed "--preload-file=${font}@${font}")
endforeach()
set_target_properties(copperdrake PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/pre.js;${content_files};${sounds}/clips.stamp")
target_link_options(copperdrake PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -lidbfs.js
  "--pre-js=${PROJECT_SOURCE_DIR}/web/pre.js" ${packed})
