# Qt's Linguist tools (Debian's qt6-l10n-tools); their CMake package would bring the whole
# Designer and Help development set, so the two programs are called directly.
find_program(TESS_LUPDATE lupdate HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin
  NO_DEFAULT_PATH REQUIRED)
find_program(TESS_LRELEASE lrelease HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin
  NO_DEFAULT_PATH REQUIRED)

# tess_translations(<target> TS <file> [SOURCES_IN <folder>] [PREFIX <resource prefix>])
# Builds the French of one library from its Qt Linguist file (<file>, beside the sources)
# into a .qm resource of the target under :/i18n (or PREFIX), which the localisation
# runtime loads. The file's texts are extracted from SOURCES_IN (the current folder when
# not given) by tess-lupdate; `ninja update_translations` brings every .ts file up to date
# with the sources, and tst_platform_translations fails while one lacks a finished French.
function(tess_translations target)
  cmake_parse_arguments(T "" "TS;SOURCES_IN;PREFIX" "" ${ARGN})
  if(NOT T_SOURCES_IN)
    set(T_SOURCES_IN ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT T_PREFIX)
    set(T_PREFIX /i18n)
  endif()
  set(ts ${CMAKE_CURRENT_SOURCE_DIR}/${T_TS})
  get_filename_component(name ${ts} NAME_WE)
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_qm)
  set(qm ${qm_dir}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
    COMMAND ${TESS_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  qt_add_resources(${target} "${target}_i18n" PREFIX ${T_PREFIX} BASE ${qm_dir} FILES ${qm})
  file(RELATIVE_PATH ts_rel ${CMAKE_SOURCE_DIR} ${ts})
  file(RELATIVE_PATH sources_rel ${CMAKE_SOURCE_DIR} ${T_SOURCES_IN})
  set_property(GLOBAL APPEND PROPERTY TESS_TRANSLATION_UNITS "${ts_rel}:${sources_rel}")
endfunction()

# Run once every library has named its file.
function(tess_update_translations_target)
  get_property(units GLOBAL PROPERTY TESS_TRANSLATION_UNITS)
  add_custom_target(update_translations
    COMMAND tess-lupdate --lupdate ${TESS_LUPDATE} --root ${CMAKE_SOURCE_DIR} ${units}
    COMMENT "Extracting the texts shown to users into the .ts files" VERBATIM)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tess_update_translations_target)
