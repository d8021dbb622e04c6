# The browser build (emcmake): the same game, engine, platform and app sources as the desktop,
# the browser's platform instead of the window, linked against the libraries that
# tools/web/build-libs.sh built into TESSEL_WEB_PREFIX. The art and sound come from the
# desktop build's generator (TESSEL_HOST_ASSETS), packed into the site's data file.
set(TESSEL_WEB_PREFIX "$ENV{HOME}/.cache/tessel-web/prefix" CACHE PATH "the web libraries")
set(TESSEL_HOST_ASSETS "" CACHE PATH "the desktop build's generated assets folder")
if(NOT EXISTS "${TESSEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${TESSEL_WEB_PREFIX}: run tools/web/build-libs.sh (make web does)")
endif()
if(NOT EXISTS "${TESSEL_HOST_ASSETS}/scenes/main.json")
  message(FATAL_ERROR "no generated assets in '${TESSEL_HOST_ASSETS}': build the desktop game first (make web does)")
endif()

# nlohmann/json is header-only: the system's copy, alone, so no other host header leaks in.
set(TESSEL_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${TESSEL_HOST_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${TESSEL_HOST_INCLUDE}/nlohmann SYMBOLIC)

# The real SDL2 headers before emscripten's own SDL 1 ones.
set(TESSEL_WEB_INCLUDES ${TESSEL_WEB_PREFIX}/include/SDL2 ${TESSEL_WEB_PREFIX}/include)
set(TESSEL_WEB_LIBS
    ${TESSEL_WEB_PREFIX}/lib/libSDL2_ttf.a ${TESSEL_WEB_PREFIX}/lib/libfreetype.a
    ${TESSEL_WEB_PREFIX}/lib/libSDL2_mixer.a ${TESSEL_WEB_PREFIX}/lib/libSDL2_image.a
    ${TESSEL_WEB_PREFIX}/lib/libSDL2.a ${TESSEL_WEB_PREFIX}/lib/libsqlite3.a)

# The game's errors it recovers from are C++ exceptions: they are caught, not fatal.
add_compile_options(-fwasm-exceptions)
# This library has coroutines only in <experimental/coroutine> (engine/Coroutine.h picks it).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
add_library(tessel_engine STATIC ${ENGINE_SOURCES})
target_include_directories(tessel_engine PUBLIC src)

file(GLOB_RECURSE RULES_SOURCES CONFIGURE_DEPENDS src/game/rules/*.cpp)
add_library(tessel_rules STATIC ${RULES_SOURCES})
target_include_directories(tessel_rules PUBLIC src)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/game/rules/.*")
add_library(tessel_game STATIC ${GAME_SOURCES})
target_include_directories(tessel_game SYSTEM PUBLIC ${TESSEL_HOST_INCLUDE})
target_link_libraries(tessel_game PUBLIC tessel_rules tessel_engine)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX ".*/share/AndroidShare\\.cpp$")
# The browser reaches the server through its own fetch.
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX ".*/net/HttpNetwork\\.cpp$")
add_library(tessel_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(tessel_platform BEFORE PUBLIC ${TESSEL_WEB_INCLUDES})
target_link_libraries(tessel_platform PUBLIC tessel_engine ${TESSEL_WEB_LIBS})

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_executable(tessel ${APP_SOURCES})
target_link_libraries(tessel PRIVATE tessel_game tessel_platform)
target_compile_definitions(tessel PRIVATE TESSEL_ASSET_DIR="/assets")

set(TESSEL_SITE ${CMAKE_BINARY_DIR}/site)
# SDL's audio needs these two of emscripten's functions; a response file keeps their '$' whole.
file(WRITE ${CMAKE_BINARY_DIR}/audio-link.rsp
     "'-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]'\n")
set(TESSEL_FONT_DIR /usr/share/fonts/truetype/dejavu)
# The game writes only Latin text: the fonts go to the phone with those glyphs alone, a
# twentieth of their size (fontTools, Debian's python3-fonttools).
set(TESSEL_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
set(TESSEL_FONT_FILES)
foreach(font DejaVuSans DejaVuSans-Bold)
  add_custom_command(
    OUTPUT ${TESSEL_WEB_FONTS}/${font}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSEL_WEB_FONTS}
    COMMAND /usr/bin/python3 -m fontTools.subset ${TESSEL_FONT_DIR}/${font}.ttf
            --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2026 --output-file=${TESSEL_WEB_FONTS}/${font}.ttf
    DEPENDS ${TESSEL_FONT_DIR}/${font}.ttf
    COMMENT "Latin glyphs of ${font}")
  list(APPEND TESSEL_FONT_FILES ${TESSEL_WEB_FONTS}/${font}.ttf)
endforeach()
add_custom_target(tessel_web_fonts DEPENDS ${TESSEL_FONT_FILES})
# The sounds go to the phone as IMA ADPCM (sox): the WAVs were most of a cold load.
set(TESSEL_WEB_SOUNDS ${CMAKE_BINARY_DIR}/sounds)
file(GLOB TESSEL_HOST_SOUNDS CONFIGURE_DEPENDS ${TESSEL_HOST_ASSETS}/sounds/*.wav)
add_custom_command(
  OUTPUT ${TESSEL_WEB_SOUNDS}.stamp
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/adpcm-sounds.sh ${TESSEL_HOST_ASSETS}/sounds ${TESSEL_WEB_SOUNDS}
  DEPENDS ${TESSEL_HOST_SOUNDS} ${CMAKE_SOURCE_DIR}/tools/web/adpcm-sounds.sh
  COMMENT "The sounds as IMA ADPCM")
add_custom_target(tessel_web_sounds DEPENDS ${TESSEL_WEB_SOUNDS}.stamp)
# SHELL: keeps the repeated options whole (CMake would fold them together otherwise).
set(TESSEL_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js -sFETCH=1
  -sEXPORTED_FUNCTIONS=_main,_tessel_command,_tessel_back,_tessel_visible,_tessel_resize,_tessel_board
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,IDBFS,addRunDependency,removeRunDependency
  @${CMAKE_BINARY_DIR}/audio-link.rsp
  "SHELL:--preload-file ${TESSEL_HOST_ASSETS}@/assets"
  "SHELL:--preload-file ${TESSEL_WEB_SOUNDS}@/assets/sounds"
  "SHELL:--preload-file ${TESSEL_WEB_FONTS}/DejaVuSans.ttf@${TESSEL_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${TESSEL_WEB_FONTS}/DejaVuSans-Bold.ttf@${TESSEL_FONT_DIR}/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file *.stamp" "SHELL:--exclude-file *app_icon*"
  "SHELL:--exclude-file ${TESSEL_HOST_ASSETS}/sounds/*")
target_link_options(tessel PRIVATE ${TESSEL_WEB_LINK})
add_dependencies(tessel tessel_web_fonts tessel_web_sounds)
# The data file is packed at link time: new sounds link it again.
set_property(TARGET tessel APPEND PROPERTY LINK_DEPENDS ${TESSEL_WEB_SOUNDS}.stamp)
set_target_properties(tessel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TESSEL_SITE})

# The page, its script, the service worker, the manifest and the icons beside the game.
set(TESSEL_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/platform/web/site)
add_custom_command(TARGET tessel POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSEL_WEB_PAGE} ${TESSEL_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${TESSEL_HOST_ASSETS}/sprites/app_icon_512.png ${TESSEL_SITE}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E copy ${TESSEL_HOST_ASSETS}/sprites/app_icon_192.png ${TESSEL_SITE}/icon-192.png
  COMMAND node ${CMAKE_SOURCE_DIR}/tools/web/stamp-site.mjs ${TESSEL_SITE}
  COMMENT "Laying out the site")

option(TESSEL_WEB_DEBUG "names in the module, emscripten's run-time checks" OFF)
if(TESSEL_WEB_DEBUG)
  target_link_options(tessel PRIVATE --profiling-funcs -sASSERTIONS=1 -sSTACK_OVERFLOW_CHECK=2)
endif()
