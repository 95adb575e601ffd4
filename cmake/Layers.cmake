# The build's layers: engine layers, backends, behaviour folders and programs, each a target
# that declares what it uses. tools/check_layers.py reads the graph written here and refuses any
# include the graph does not allow.

set(GUNSIM_BEHAVIOUR_FOLDERS game panel pistol revolver range classic banners services)

# Libraries of classes that register themselves from static objects (behaviours, the engine's
# components) are linked whole. Raw linker flags: CMake's WHOLE_ARCHIVE feature refuses a library
# that is also an ordinary dependency of another on the same link line.
function(gunsim_link_whole target)
  if(ARGN)
    target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${ARGN} -Wl,--no-whole-archive)
  endif()
endfunction()

# A library of every .cpp and .h in folder (relative to the current list file), of the given kind.
function(gunsim_layer_library name kind folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  # Name.desktop.cpp is built for the desktop only, Name.web.cpp for the browser only.
  if(GUNSIM_WEB)
    list(FILTER sources EXCLUDE REGEX "\\.desktop\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "\\.web\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES GUNSIM_KIND ${kind})
  if(ARGN)
    target_link_libraries(${name} ${ARGN})
  endif()
endfunction()

# gunsim_engine_layer(core PUBLIC gunsim_base ... PRIVATE ...): gunsim_core of engine/core.
function(gunsim_engine_layer layer)
  gunsim_layer_library(gunsim_${layer} engine ${CMAKE_CURRENT_SOURCE_DIR}/${layer} ${ARGN})
endfunction()

# gunsim_backend(render_sdl PUBLIC ... PRIVATE ...): gunsim_render_sdl of the current folder.
function(gunsim_backend name)
  gunsim_layer_library(gunsim_${name} backend ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
endfunction()

# gunsim_behaviours(pistol PRIVATE game panel services): gunsim_pistol of the current folder,
# on the engine and the behaviour folders whose shared state or messages its classes use
# (PUBLIC when its headers include theirs).
function(gunsim_behaviours folder)
  set(uses)
  foreach(arg ${ARGN})
    if(arg STREQUAL "PUBLIC" OR arg STREQUAL "PRIVATE")
      list(APPEND uses ${arg})
    else()
      list(APPEND uses gunsim_${arg})
    endif()
  endforeach()
  gunsim_layer_library(gunsim_${folder} behaviour ${CMAKE_CURRENT_SOURCE_DIR}
                       PUBLIC gunsim_engine ${uses})
endfunction()

# Adds every folder below the current one that has its own CMakeLists.txt.
macro(gunsim_add_subfolders)
  file(GLOB gunsim_children CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${gunsim_children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endmacro()

# Every behaviour library that exists, for the program and the tests that load the real content.
function(gunsim_behaviour_libraries out)
  set(libs)
  foreach(folder ${GUNSIM_BEHAVIOUR_FOLDERS})
    if(TARGET gunsim_${folder})
      list(APPEND libs gunsim_${folder})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Links the whole game into a program: the engine's components and every behaviour library, whole,
# so that content finds each class it names.
function(gunsim_link_game target)
  gunsim_behaviour_libraries(behaviours)
  gunsim_link_whole(${target} gunsim_components ${behaviours})
endfunction()

function(gunsim_collect_targets dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    gunsim_collect_targets(${sub} more)
    list(APPEND here ${more})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

function(gunsim_json_list out)
  set(items)
  foreach(item ${ARGN})
    string(REPLACE "\\" "\\\\" item "${item}")
    string(REPLACE "\"" "\\\"" item "${item}")
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

# Writes each layered target's kind, files and declared uses; called once every target exists.
function(gunsim_write_layer_graph file)
  gunsim_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(entries)
  foreach(t ${targets})
    get_target_property(kind ${t} GUNSIM_KIND)
    if(NOT kind)
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    get_target_property(link ${t} LINK_LIBRARIES)
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(v sources link iface)
      if(NOT ${v})
        set(${v})
      endif()
    endforeach()
    set(absolute)
    foreach(s ${sources})
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE s)
      file(RELATIVE_PATH s ${CMAKE_SOURCE_DIR} ${s})
      list(APPEND absolute ${s})
    endforeach()
    gunsim_json_list(files ${absolute})
    gunsim_json_list(links ${link})
    gunsim_json_list(ifaces ${iface})
    list(APPEND entries
         "  \"${t}\": {\"kind\": \"${kind}\", \"files\": ${files}, \"link\": ${links}, \"interface\": ${ifaces}}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(WRITE ${file} "{\n${body}\n}\n")
endfunction()
