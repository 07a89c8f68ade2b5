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
  # clang links the sanitizer runtime into the program only, so a sanitized library leaves its
  # hooks for the program to define.
  if(type MATCHES "^(SHARED|MODULE)$" AND NOT (CRV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# Precompiled headers: the Qt and standard headers nearly every file includes, compiled once for
# all libraries of a kind (core or widgets) and once for all tests. A program with fewer files
# than CRV_PCH_MIN_SOURCES would pay more for its own header than it saves.
option(CRV_PCH "Precompile the Qt headers the targets share" ON)
set(CRV_PCH_MIN_SOURCES 4)
set(CRV_PCH_CORE <QObject> <QString> <QStringList> <QVariant> <QVariantMap> <QList> <QVector> <QHash> <QMap>
  <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QSettings> <functional> <memory> <optional> <vector>)
set(CRV_PCH_WIDGETS ${CRV_PCH_CORE} <QWidget> <QDialog> <QAction> <QLabel> <QLineEdit> <QPushButton>
  <QComboBox> <QCheckBox> <QGroupBox> <QTableView> <QHeaderView> <QBoxLayout> <QGridLayout> <QApplication>)

# Whether target is compiled with the Qt module qt (Qt6::Widgets, Qt6::Gui): linked by the target
# itself or passed on by what it links (their interface links, which carry the module's macros).
function(_crv_links target qt out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(seen)
  set(found OFF)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL qt)
      set(found ON)
      break()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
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

# One precompiled header of each kind for all libraries, built first and reused (REUSE_FROM): a
# header per library cost about as much as ten of its files and sat at the head of each layer's
# build. The libraries share the compile options that decide whether GCC accepts a header
# (-fPIC, hidden visibility, the same Qt and build-type macros); -Winvalid-pch would name any
# library for which it is refused. Programs and tests with enough files keep one of their own, as
# their options differ.
function(_crv_pch_base name libs header_list)
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// The precompiled header's own translation unit.\n")
  endif()
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${libs})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    AUTOMOC OFF)
  target_precompile_headers(${name} PRIVATE ${${header_list}})
endfunction()

# Called once the whole tree is known.
function(crv_precompile_headers)
  if(NOT CRV_PCH)
    return()
  endif()
  _crv_pch_base(crv_pch_core Qt6::Core CRV_PCH_CORE)
  _crv_pch_base(crv_pch_widgets Qt6::Widgets CRV_PCH_WIDGETS)
  if(BUILD_TESTING AND TARGET Qt6::Test)
    # QtTest's header reads which Qt modules a test links (QT_GUI_LIB, QT_WIDGETS_LIB): one header
    # for each of tests without windows, with painting only, and with windows.
    set(CRV_PCH_TESTS_CORE ${CRV_PCH_CORE} <QTest> <QSignalSpy> <QTemporaryDir>)
    set(CRV_PCH_TESTS_WIDGETS ${CRV_PCH_WIDGETS} <QTest> <QSignalSpy> <QTemporaryDir>)
    _crv_pch_base(crv_pch_tests_core "Qt6::Core;Qt6::Test" CRV_PCH_TESTS_CORE)
    _crv_pch_base(crv_pch_tests_gui "Qt6::Gui;Qt6::Test" CRV_PCH_TESTS_CORE)
    _crv_pch_base(crv_pch_tests_widgets "Qt6::Widgets;Qt6::Test" CRV_PCH_TESTS_WIDGETS)
    foreach(pch crv_pch_tests_core crv_pch_tests_gui crv_pch_tests_widgets)
      # Built as the tests are, not as the libraries.
      set_target_properties(${pch} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
      target_compile_options(${pch} PRIVATE ${CRV_TEST_COMPILE_OPTIONS})
    endforeach()
  endif()
  _crv_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _crv_links(${t} Qt6::Widgets widgets)
    get_target_property(test ${t} CRV_TEST)
    if(test AND TARGET crv_pch_tests_core)
      _crv_links(${t} Qt6::Gui gui)
      if(widgets)
        target_precompile_headers(${t} REUSE_FROM crv_pch_tests_widgets)
      elseif(gui)
        target_precompile_headers(${t} REUSE_FROM crv_pch_tests_gui)
      else()
        target_precompile_headers(${t} REUSE_FROM crv_pch_tests_core)
      endif()
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources n)
    if(n LESS CRV_PCH_MIN_SOURCES)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      if(widgets)
        target_precompile_headers(${t} PRIVATE ${CRV_PCH_WIDGETS})
      else()
        target_precompile_headers(${t} PRIVATE ${CRV_PCH_CORE})
      endif()
    elseif(widgets)
      target_precompile_headers(${t} REUSE_FROM crv_pch_widgets)
    else()
      target_precompile_headers(${t} REUSE_FROM crv_pch_core)
    endif()
  endforeach()
endfunction()
