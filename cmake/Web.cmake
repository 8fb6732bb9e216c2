# The browser build (emcmake): the same targets as the desktop, with the libraries the browser lacks
# replaced by small stand-ins. A file in src/web/ named like a native source (PrefsStore.cpp, GlContext.cpp,
# main.cpp), or whose first line reads "// Browser build of: NAME.cpp", takes that source's place in its
# target; src/web/compat/ holds the shims for the older libc++. A library the folders ask for through
# pkg_check_modules or find_package must have a stand-in target below.

set(QUILLON_WEB_DIR "${CMAKE_SOURCE_DIR}/src/web")
set(QUILLON_ASSETS_DIR "/assets")  # where --preload-file puts assets/ in the page's file system
set(QUILLON_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
set(QUILLON_PUGIXML_SOURCE "${CMAKE_BINARY_DIR}/_deps/pugixml" CACHE PATH "pugixml from Debian's source package")

# Coroutines hand over to each other by tail calls, which WebAssembly has only as the tail-call feature.
add_compile_options(-fexceptions -mtail-call
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${QUILLON_WEB_DIR}/compat/WebCompat.h>"
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions -mtail-call)
include_directories(BEFORE SYSTEM "${QUILLON_WEB_DIR}/compat")

# Header-only libraries through a folder of links: never the host's /usr/include, whose libc headers clash.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}/stb")
foreach(dir glm nlohmann)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()
file(GLOB stb_headers "/usr/include/stb/*.h")
foreach(h IN LISTS stb_headers)
  get_filename_component(n "${h}" NAME)
  file(CREATE_LINK "${h}" "${web_headers}/stb/${n}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_headers}")

# stb's implementations, which the desktop takes from Debian's libstb.
add_library(quillon_web_stb STATIC "${QUILLON_WEB_DIR}/platform/StbImplementation.c")
target_include_directories(quillon_web_stb SYSTEM PUBLIC "${web_headers}/stb")
add_library(PkgConfig::STB ALIAS quillon_web_stb)

if(NOT EXISTS "${QUILLON_PUGIXML_SOURCE}/src/pugixml.cpp")
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/fetch_pugixml_source" "${QUILLON_PUGIXML_SOURCE}"
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "pugixml's source could not be fetched (scripts/fetch_pugixml_source)")
  endif()
endif()
add_library(quillon_web_pugixml STATIC "${QUILLON_PUGIXML_SOURCE}/src/pugixml.cpp")
target_include_directories(quillon_web_pugixml SYSTEM PUBLIC "${QUILLON_PUGIXML_SOURCE}/src")
add_library(pugixml::pugixml ALIAS quillon_web_pugixml)

# GL comes from WebGL 2 through emscripten's GLES 3 headers; compat/epoxy/ answers the desktop's includes.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::GLFW INTERFACE IMPORTED)
target_link_options(PkgConfig::GLFW INTERFACE -sUSE_GLFW=3)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
# No threads in the page; the store and the HTTP transport have browser backends in src/web/.
foreach(t Threads::Threads SQLite::SQLite3 CURL::libcurl PkgConfig::CURL)
  add_library(${t} INTERFACE IMPORTED)
endforeach()
target_link_options(PkgConfig::CURL INTERFACE -sFETCH=1)
target_link_options(CURL::libcurl INTERFACE -sFETCH=1)

# The folders' own look-ups are answered by the stand-ins above, never by the host's libraries.
macro(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "pkg_check_modules(${prefix} ...): the browser build has no stand-in for it; "
                        "add PkgConfig::${prefix} to cmake/Web.cmake")
  endif()
  set(${prefix}_FOUND TRUE)
endmacro()
set(QUILLON_WEB_STANDS_IN PkgConfig nlohmann_json pugixml SQLite3 glm Threads OpenAL CURL)
macro(find_package name)
  if(NOT "${name}" IN_LIST QUILLON_WEB_STANDS_IN)
    _find_package(${ARGV})
  endif()
  set(${name}_FOUND TRUE)
endmacro()

# Native-only headers: a source including one needs its browser counterpart in src/web/.
set(QUILLON_WEB_NATIVE_ONLY "sqlite3\\.h|curl/curl\\.h|epoxy/egl\\.h|httplib\\.h|EGL/")

# Native file name -> its browser counterpart in src/web/.
file(GLOB web_replacements "${QUILLON_WEB_DIR}/*.cpp")
foreach(f IN LISTS web_replacements)
  get_filename_component(name "${f}" NAME)
  file(STRINGS "${f}" marker LIMIT_COUNT 1 REGEX "^// Browser build of: ")
  if(marker)
    string(REGEX REPLACE "^// Browser build of: *([^ ]+).*" "\\1" name "${marker}")
  endif()
  set(QUILLON_WEB_FOR_${name} "${f}")
endforeach()

function(quillon_web_swap_sources target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  set(out "")
  foreach(src IN LISTS srcs)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${src_dir}/${src}")
    endif()
    get_filename_component(name "${src}" NAME)
    if(QUILLON_WEB_FOR_${name} AND NOT src MATCHES "^${QUILLON_WEB_DIR}/")
      list(APPEND out "${QUILLON_WEB_FOR_${name}}")
      continue()
    endif()
    file(STRINGS "${src}" native REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${QUILLON_WEB_NATIVE_ONLY})")
    if(native)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
      message(FATAL_ERROR "${rel} includes a library the browser build lacks (${native}): "
                          "add src/web/${name} with its browser backend")
    endif()
    list(APPEND out "${src}")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${out})
endfunction()

# Called after the game's folders are added: swaps sources and makes the page.
function(quillon_web_finish)
  get_property(dirs DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  foreach(dir IN LISTS dirs)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      quillon_web_swap_sources(${t})
    endforeach()
  endforeach()
  file(GLOB web_srcs CONFIGURE_DEPENDS "${QUILLON_WEB_DIR}/platform/*.cpp")
  target_sources(quillon PRIVATE ${web_srcs})
  target_include_directories(quillon PRIVATE "${CMAKE_SOURCE_DIR}/src")
  # emcc's JavaScript passes need Debian's node modules, however the build is started.
  set_property(TARGET quillon PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
  set(page "${QUILLON_WEB_DIR}/page/quillon.html")
  set_target_properties(quillon PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
                                           LINK_DEPENDS "${page};${QUILLON_WEB_DIR}/page/quillon_library.js")
  target_link_options(quillon PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMINIFY_HTML=0 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "SHELL:--shell-file ${page}" "SHELL:--js-library ${QUILLON_WEB_DIR}/page/quillon_library.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${QUILLON_FONT_FILE}@${QUILLON_FONT_FILE}"
    "SHELL:--exclude-file *DevRes*")
endfunction()
