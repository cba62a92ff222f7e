# Where `cmake --install` puts things:
#   <prefix>/bin                    tessellan, tessellan-setup
#   <prefix>/<libdir>/tessellan     module libraries and the shared libraries they and the
#                                   programs link (tessrt, tesspass, the module toolkit)
#   <prefix>/share/tessellan        the program folder: pictures and help files
#   <prefix>/share/applications, <prefix>/share/icons/hicolor   the menu entry and its icon
# Test programs, test libraries and test doubles have no install rule and never get one.
include(GNUInstallDirs)
set(TESS_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/tessellan)
set(TESS_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_DATADIR}/tessellan)

# The programs find both folders relative to their own, so that an installed tree can be
# moved to another prefix (or staged with DESTDIR) and still runs.
file(RELATIVE_PATH TESS_BIN_TO_MODULEDIR /${CMAKE_INSTALL_BINDIR} /${TESS_INSTALL_MODULEDIR})
file(RELATIVE_PATH TESS_BIN_TO_PROGRAMDIR /${CMAKE_INSTALL_BINDIR} /${TESS_INSTALL_PROGRAMDIR})
set(TESS_INSTALL_DEFINITIONS TESS_BIN_TO_MODULEDIR="${TESS_BIN_TO_MODULEDIR}"
    TESS_BIN_TO_PROGRAMDIR="${TESS_BIN_TO_PROGRAMDIR}")

# tess_install_program(<target>...): a program, with a run path to our libraries.
function(tess_install_program)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${TESS_BIN_TO_MODULEDIR}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
endfunction()

# tess_install_library(<target>...): a shared or module library beside the module libraries;
# each finds the others in its own folder. A static library is in the programs already.
function(tess_install_library)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${TESS_INSTALL_MODULEDIR} NAMELINK_SKIP)
  endforeach()
endfunction()

# tess_install_shipped_modules(): at the end of the calling folder, installs its module
# libraries (targets named module_<code>) and the shared libraries they link. Everything
# else there (test doubles, lookup doubles) stays in the build tree.
function(tess_install_shipped_modules)
  cmake_language(DEFER CALL _tess_install_shipped_modules ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
function(_tess_install_shipped_modules dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if((type STREQUAL "MODULE_LIBRARY" AND target MATCHES "^module_") OR type STREQUAL "SHARED_LIBRARY")
      tess_install_library(${target})
    endif()
  endforeach()
endfunction()

# The entry of the desktop's application menu and its icon.
install(FILES ${CMAKE_SOURCE_DIR}/assets/linux/tessellan.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/linux/tessellan.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
