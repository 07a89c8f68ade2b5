# crv_add_library(NAME SHARED|STATIC|MODULE|INTERFACE
#                 SOURCES files...         its own files, headers too
#                 DEPENDS targets...       what only its .cpp files use
#                 PUBLIC_DEPENDS targets.. what its headers use; whoever links it gets these too
#                 DEFINES defs...          compile definitions of its own files)
# Every library of the tree is made here, so they all build alike:
# - includes are rooted at src/ for the library and everything that links it (set here only);
# - hidden visibility and hidden inlines: a shared library's surface is what it marks, and a
#   static part linked into a module or program stays that binary's own;
# - a shared library gets an export header, NAME_export.h with NAME_EXPORT in upper case
#   (crv_data_export.h, CRV_DATA_EXPORT), and a SOVERSION;
# - shared libraries and modules link with --no-undefined, so a missing dependency fails the
#   link of the library instead of the load of the program.
# An INTERFACE library is headers only (the contracts with the run-time modules).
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
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS;DEFINES" ${ARGN})
  if(NOT type MATCHES "^(SHARED|STATIC|MODULE|INTERFACE)$")
    message(FATAL_ERROR "crv_add_library(${name}): the type comes second: SHARED, STATIC, MODULE or INTERFACE")
  endif()
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "crv_add_library(${name}): name the files with SOURCES and the links with DEPENDS or "
                        "PUBLIC_DEPENDS, not: ${L_UNPARSED_ARGUMENTS}")
  endif()
  if(type STREQUAL "INTERFACE")
    add_library(${name} INTERFACE ${L_SOURCES})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_DEPENDS})
    return()
  endif()
  add_library(${name} ${type} ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_DEPENDS} PRIVATE ${L_DEPENDS})
  if(L_DEFINES)
    target_compile_definitions(${name} PRIVATE ${L_DEFINES})
  endif()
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

# crv_add_executable(NAME SOURCES files... DEPENDS targets... [OUTPUT_DIRECTORY dir])
# A program of the tree; it reaches src/ through the libraries it links.
function(crv_add_executable name)
  cmake_parse_arguments(E "" "OUTPUT_DIRECTORY" "SOURCES;DEPENDS" ${ARGN})
  if(E_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "crv_add_executable(${name}): unknown arguments ${E_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${E_SOURCES})
  target_link_libraries(${name} PRIVATE ${E_DEPENDS})
  if(E_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${E_OUTPUT_DIRECTORY})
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

# Writes, for the layer check (tests/install/test_layers.py), one line per library and program of
# src/ and tools/: its name, folder, files and the targets it links, tab-separated.
function(crv_describe_targets file)
  _crv_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(lines)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT type MATCHES "^(SHARED|STATIC|MODULE|INTERFACE)_LIBRARY$|^EXECUTABLE$" OR NOT rel MATCHES "^(src|tools)(/|$)")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${property})
      foreach(l ${libs})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(TARGET ${l})
          list(APPEND links ${l})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES links)
    list(JOIN sources " " sources)
    list(JOIN links " " links)
    string(APPEND lines "${t}\t${dir}\t${sources}\t${links}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
