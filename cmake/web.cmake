# The browser build (emscripten): the same modules, a page of our own, and the tests that must
# give the same results as the desktop build, run under node.
#
# The libraries come from scripts/build-web.sh, which builds them into a cache folder and passes
# it as CMAKE_PREFIX_PATH.

# The game's code catches exceptions (level files, saves); emscripten turns that off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A routine awaiting another hands over with a tail call (symmetric transfer); browsers run wasm
# tail calls since Chrome 112, Firefox 121 and Safari 18.2.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

set(PONDARA_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(PONDARA_WEB_FONT "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf" CACHE FILEPATH
    "The game's font, shipped in the page's data")

file(WRITE "${CMAKE_BINARY_DIR}/library_funcs.json" [=[["$autoResumeAudioContext", "$dynCall"]]=])

function(pondara_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME pondara SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY "${PONDARA_WEB_OUT}")
  # In the page the shipped data sits at /data (the desktop build reads the source tree's).
  target_compile_definitions(${target} PRIVATE PONDARA_PAGE_DATA_DIR="/data")
  set(page "${CMAKE_SOURCE_DIR}/web")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sTOTAL_STACK=1048576
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    # The page's test asks the game through these (src/app/page_hooks.cpp).
    "-sEXPORTED_FUNCTIONS=['_main','_pondara_state','_pondara_where','_pondara_swap_points']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
    # SDL's audio resumes the browser's audio context at the first touch, click or key. (The
    # names start with "$", which no shell or ninja quoting carries through: they come from a file.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json"
    "--pre-js=${page}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
    "--preload-file=${PONDARA_WEB_FONT}@/data/Fonts/Game.ttf"
    "--exclude-file=*.tsx"
    "--exclude-file=*/Tiled/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/pre.js")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "${page}/index.html" "${PONDARA_WEB_OUT}/index.html"
    COMMENT "The page: ${PONDARA_WEB_OUT}/index.html")
endfunction()

# A test binary run under node: it reads the real files (fixtures, data) through node.
function(pondara_web_node_test target)
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
                      -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()

# SDL2_image decodes PNG with its own stb_image here, but its package file still asks for a
# libpng target: an empty one answers it.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()

# The libraries are static here; their package files name the targets "...-static".
find_package(SDL2 REQUIRED CONFIG)
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  find_package(${lib} REQUIRED CONFIG)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
