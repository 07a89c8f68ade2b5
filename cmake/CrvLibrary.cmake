# crv_add_library(NAME SHARED|STATIC|MODULE sources...)
# Every library of the tree is made here, so they all build alike:
# - hidden visibility and hidden inlines: a shared library's surface is what it marks, and a
#   static part linked into a module or program stays that binary's own;
# - a shared library gets an export header, NAME_export.h with NAME_EXPORT in upper case
#   (crv_data_export.h, CRV_DATA_EXPORT), and a SOVERSION;
# - shared libraries and modules link with --no-undefined, so a missing dependency fails the
#   link of the library instead of the load of the program.
include(GenerateExportHeader)

set(CRV_EXPORT_HEADER_DIR ${CMAKE_BINARY_DIR}/export)

# crv_version.h: the project's version for --version, the status bar and the splash window;
# "Release 1" for 1.0.0, the full number otherwise.
if(PROJECT_VERSION_MINOR EQUAL 0 AND PROJECT_VERSION_PATCH EQUAL 0)
  set(CRV_RELEASE_TEXT "Release ${PROJECT_VERSION_MAJOR}")
else()
  set(CRV_RELEASE_TEXT "Release ${PROJECT_VERSION}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/crv_version.h.in ${CRV_EXPORT_HEADER_DIR}/crv_version.h @ONLY)

function(crv_add_library name type)
  add_library(${name} ${type} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(type STREQUAL "SHARED")
    string(TOUPPER ${name} upper)
    generate_export_header(${name}
      BASE_NAME ${upper}
      EXPORT_FILE_NAME ${CRV_EXPORT_HEADER_DIR}/${name}_export.h)
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CRV_EXPORT_HEADER_DIR}>)
    set_target_properties(${name} PROPERTIES
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  if(type MATCHES "^(SHARED|MODULE)$")
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# Precompiled headers: the Qt and standard headers nearly every file includes, compiled once per
# library. A target with fewer files than CRV_PCH_MIN_SOURCES (a test, a program's main.cpp) would
# pay more for its header than it saves; tests cannot share one, as QtTest defines each test's
# own build folder.
option(CRV_PCH "Precompile the Qt headers the targets share" ON)
set(CRV_PCH_MIN_SOURCES 4)
set(CRV_PCH_CORE <QObject> <QString> <QStringList> <QVariant> <QVariantMap> <QList> <QVector> <QHash> <QMap>
  <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QSettings> <functional> <memory> <optional> <vector>)
set(CRV_PCH_WIDGETS ${CRV_PCH_CORE} <QWidget> <QDialog> <QAction> <QLabel> <QLineEdit> <QPushButton>
  <QComboBox> <QCheckBox> <QGroupBox> <QTableView> <QHeaderView> <QBoxLayout> <QGridLayout> <QApplication>)

# Whether target, or anything it links, uses Qt's widgets.
function(_crv_uses_widgets target out)
  set(todo ${target})
  set(seen)
  set(found OFF)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "Qt6::Widgets")
      set(found ON)
      break()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_crv_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _crv_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once the whole tree is known.
function(crv_precompile_headers)
  if(NOT CRV_PCH)
    return()
  endif()
  _crv_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources n)
    if(n LESS CRV_PCH_MIN_SOURCES)
      continue()
    endif()
    _crv_uses_widgets(${t} widgets)
    if(widgets)
      target_precompile_headers(${t} PRIVATE ${CRV_PCH_WIDGETS})
    else()
      target_precompile_headers(${t} PRIVATE ${CRV_PCH_CORE})
    endif()
  endforeach()
endfunction()
