# The browser build (emcmake, WebAssembly + WebGL 2): the engine without its desktop libraries, the
# game, and an entry point driven by the browser's frame callback. Included from the top-level
# CMakeLists.txt when the toolchain is emscripten's; tests, tools and benchmarks are desktop-only.

# Header-only libraries come from the host, but only through a folder of links: the host's
# /usr/include as a whole would bring its C library headers in over emscripten's.
set(WEB_SYSTEM_INCLUDE ${CMAKE_BINARY_DIR}/sysinclude)
file(MAKE_DIRECTORY ${WEB_SYSTEM_INCLUDE})
foreach(library nlohmann glm tiny_gltf.h)
    if(NOT EXISTS ${WEB_SYSTEM_INCLUDE}/${library})
        file(CREATE_LINK /usr/include/${library} ${WEB_SYSTEM_INCLUDE}/${library} SYMBOLIC)
    endif()
endforeach()

# The code throws (the JSON reader, the save store): exceptions on at compile and at link.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(gallop_strict target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# The single-header libraries' implementations stay out of the batches (see the top-level file).
set_source_files_properties(engine/media/StbImage.cpp engine/media/StbImageWrite.cpp engine/media/StbVorbis.cpp
    engine/backend/gl/StbTruetype.cpp engine/render/ModelFile.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/backend/sdl/")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/net/(Http(Client|Request)|CurlLibrary)\\.cpp$|/engine/media/ffmpeg/")
add_library(gallop_engine STATIC ${ENGINE_SOURCES})
target_include_directories(gallop_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(gallop_engine SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/engine/backend/web/compat
    ${WEB_SYSTEM_INCLUDE} /usr/include/stb)
target_compile_definitions(gallop_engine PUBLIC GALLOP_SOURCE_DIR="/" GALLOP_VERSION="${PROJECT_VERSION}")
gallop_strict(gallop_engine)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
    packages/*.cpp core/*.cpp gameplay/*.cpp menus/*.cpp remoteconfig/*.cpp ads/*.cpp)
add_library(gallop_game STATIC ${GAME_SOURCES})
target_link_libraries(gallop_game PUBLIC gallop_engine)
gallop_strict(gallop_game)

# The application without the desktop's start-up: the page's entry point replaces main.cpp and GameApp.cpp.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp app/web/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp
    ${CMAKE_SOURCE_DIR}/app/GameApp.cpp)
add_executable(gallop ${APP_SOURCES})
target_link_libraries(gallop PRIVATE gallop_game)
gallop_strict(gallop)

# The packaged assets: every folder of assets/ the game reads at run time, at /assets in the page's
# file system; remote/ is the config server's, fetched like any download.
file(GLOB WEB_ASSETS RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER WEB_ASSETS EXCLUDE REGEX "^remote$")
set(WEB_PRELOAD "")
foreach(folder ${WEB_ASSETS})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/assets/${folder})
        continue()
    endif()
    list(APPEND WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${folder}@/assets/${folder}")
endforeach()
list(APPEND WEB_PRELOAD
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
target_link_options(gallop PRIVATE ${WEB_PRELOAD}
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
    -lidbfs.js -lopenal "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']")

# build/web holds what a web server serves: the page, the program, its assets.
set(WEB_OUTPUT ${CMAKE_SOURCE_DIR}/build/web)
set_target_properties(gallop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUTPUT})
add_custom_command(TARGET gallop POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html ${WEB_OUTPUT}/index.html)
set_property(TARGET gallop APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/index.html)
