# Installation by the usual layout (GNUInstallDirs): the programs in bin; the shared libraries and
# every module the programs load in one private library folder (lib/corvane), which each binary
# finds through its run path; the user guide under share/doc/corvane; the desktop entry, the
# program's icon in the hicolor theme and the manual pages where desktops and man look for them.
#
# A program is installed with crv_install_program(target) next to its add_executable. Libraries
# need nothing: crv_install_libraries(), called once the whole tree is known, installs every
# SHARED and MODULE library defined under src/ or tools/ into the private folder. A library that
# must stay out of the installation (a stand-in for tests) sets the target property
# CRV_NO_INSTALL.

set(CRV_PACKAGE corvane)
include(GNUInstallDirs)
set(CRV_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${CRV_PACKAGE})
# GNUInstallDirs names the documentation folder after the project, and Qt's packages set it up
# before this file runs; Debian's is named after the package.
set(CRV_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CRV_PACKAGE})
# Relative to the programs' folder, so an installed tree can be moved as a whole.
file(RELATIVE_PATH CRV_BIN_TO_PRIVATE_LIBDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/${CRV_PACKAGE})
file(RELATIVE_PATH CRV_BIN_TO_DOCDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/${CRV_PACKAGE})

function(crv_install_program target)
  # One run path for the build tree and the installed tree (the libraries sit beside the programs
  # in one, in the private folder in the other): a run path CMake rewrites at installation is
  # padded with empty entries, which the loader reads as the current folder.
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/${CRV_BIN_TO_PRIVATE_LIBDIR}"
    BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(_crv_library_targets dir out)
  set(found)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(rel MATCHES "^(src|tools)(/|$)")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      get_target_property(skip ${t} CRV_NO_INSTALL)
      if(type MATCHES "^(SHARED|MODULE)_LIBRARY$" AND NOT skip)
        list(APPEND found ${t})
      endif()
    endforeach()
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _crv_library_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(crv_install_libraries)
  _crv_library_targets(${PROJECT_SOURCE_DIR} libs)
  if(NOT libs)
    return()
  endif()
  set_target_properties(${libs} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${libs}
    LIBRARY DESTINATION ${CRV_INSTALL_PRIVATE_LIBDIR} NAMELINK_SKIP
    RUNTIME DESTINATION ${CRV_INSTALL_PRIVATE_LIBDIR})
endfunction()
