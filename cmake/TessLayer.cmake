# tess_publish(<target> <folder>)
# Publishes one source folder under its own name, so that `#include "<folder>/X.h"` resolves
# for the target and for whatever links it, and no other folder does. A library that reaches
# into a layer it does not link fails to compile: the build keeps the layering.
function(tess_publish target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
