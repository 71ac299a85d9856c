# Precompiled headers for the libraries.
#
# Nearly every library object parses the standard library and Qt's common
# headers again, which is most of a small unity batch's compile time. One
# precompiled copy of them is made per kind of library and reused by every
# library of that kind (REUSE_FROM), as the test programs do.
#
# A header is taken only where it means what the text would:
#  - GCC takes it only with the same code generation and the same macros
#    for every name the headers look at (otherwise it warns, -Winvalid-pch,
#    and reads the text): a holder is built in the top folder, whose
#    settings every library shares, and links exactly what gives its
#    users their Qt macros and compile options. Users are built with
#    -Werror=invalid-pch, so a library whose settings drift from its
#    holder's stops the build instead of quietly parsing the text again.
#  - Clang refuses a header whose macros or language options differ; the
#    macros a user adds on top (its own VELMORA_*, another Qt module's
#    *_LIB) it accepts, and GCC has checked that the headers do not look
#    at them.
#  - A header is included before a source's first line, so a source that
#    defines a macro, sets a pragma or has compile settings of its own
#    reads the text as before (SKIP_PRECOMPILE_HEADERS), and so does one
#    that uses a Qt keyword (slots, signals, emit ...) as a plain name,
#    which the Qt headers would rewrite.
include_guard(GLOBAL)

option(VELMORA_LIBRARY_PCH "Share precompiled common headers between the libraries" ON)

set(VELMORA_LIBRARY_PCH_CORE_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <deque> <functional> <limits> <map> <memory> <mutex> <set> <sstream> <string>
    <thread> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QMetaObject> <QMetaType> <QObject> <QPointer> <QString> <QStringList> <QThread>
    <QTimer> <QUrl>)
set(VELMORA_LIBRARY_PCH_WIDGETS_HEADERS ${VELMORA_LIBRARY_PCH_CORE_HEADERS}
    <QApplication> <QCheckBox> <QColor> <QDialog> <QEvent> <QFont> <QFrame> <QGridLayout> <QHBoxLayout>
    <QIcon> <QImage> <QLabel> <QLineEdit> <QPainter> <QPixmap> <QPushButton> <QScrollArea> <QSize>
    <QSpacerItem> <QToolButton> <QVBoxLayout> <QWidget>)

# velmora_library_pch_reached(<out targets> <out unknown> <target>)
# The targets whose usage requirements reach <target>: its own links and,
# from there, what each links publicly. <out unknown> is set when a link
# cannot be followed from here (a generator expression, or a target that a
# folder imported for itself).
function(velmora_library_pch_reached out_targets out_unknown target)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  set(reached "")
  set(unknown FALSE)
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^::@" OR item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    if(item MATCHES "^\\$<")
      set(unknown TRUE)
      continue()
    endif()
    if(NOT TARGET ${item})
      # A target imported by a folder for itself is not seen from here.
      if(item MATCHES "::")
        set(unknown TRUE)
      endif()
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${item})
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out_targets} "${reached}" PARENT_SCOPE)
  set(${out_unknown} ${unknown} PARENT_SCOPE)
endfunction()

# velmora_library_pch_holder(<out holder> <Qt target> <option targets...>)
# The holder for libraries that reach <Qt target> and, of the targets that
# carry compile options, exactly <option targets>; made on first use.
function(velmora_library_pch_holder out_holder qt_target)
  string(REGEX REPLACE "^Qt5::" "" kind "${qt_target}")
  string(TOLOWER "${kind}" kind)
  set(holder velmora_library_pch_${kind})
  foreach(option_target IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "${option_target}" name)
    string(APPEND holder "_${name}")
  endforeach()
  if(NOT TARGET ${holder})
    add_library(${holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/LibraryPchHolder.cpp)
    target_link_libraries(${holder} PRIVATE ${qt_target} ${ARGN})
    if(qt_target STREQUAL "Qt5::Widgets")
      target_precompile_headers(${holder} PRIVATE ${VELMORA_LIBRARY_PCH_WIDGETS_HEADERS})
    else()
      target_precompile_headers(${holder} PRIVATE ${VELMORA_LIBRARY_PCH_CORE_HEADERS})
    endif()
  endif()
  set(${out_holder} ${holder} PARENT_SCOPE)
endfunction()

# velmora_library_pch_keeps_text(<out> <source>)
# True for a source that must read the headers as text (see the top).
function(velmora_library_pch_keeps_text out source)
  set(${out} TRUE PARENT_SCOPE)
  get_source_file_property(options "${source}" COMPILE_OPTIONS)
  get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
  get_source_file_property(flags "${source}" COMPILE_FLAGS)
  if(options OR definitions OR flags)
    return()
  endif()
  file(READ "${source}" text)
  # Words in comments and strings are not code.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  if(text MATCHES "(^|\n)[ \t]*#[ \t]*(define|undef|pragma)")
    return()
  endif()
  # "public slots:" and "signals:" are Qt's own use of the words.
  string(REGEX REPLACE "(slots|signals|Q_SLOTS|Q_SIGNALS)[ \t]*:" "" text "${text}")
  if(text MATCHES "(^|[^A-Za-z0-9_])(slots|signals)([^A-Za-z0-9_]|$)" OR
     text MATCHES "(^|[^A-Za-z0-9_.>])(emit|foreach|forever)[ \t]*\\(")
    return()
  endif()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# velmora_library_pch_declares_qobjects(<out> <target>)
# Whether moc will find anything in the target's sources or the headers
# beside them: loading the header into an empty moc file costs more than
# the file does.
function(velmora_library_pch_declares_qobjects out target)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    string(REGEX REPLACE "\\.[^./]+$" "" stem "${path}")
    foreach(candidate "${path}" "${stem}.h" "${stem}.hpp")
      if(EXISTS "${candidate}")
        file(STRINGS "${candidate}" declared REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(declared)
          set(${out} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# velmora_library_pch()
# Called from the top folder once every library exists.
function(velmora_library_pch)
  get_property(targets GLOBAL PROPERTY VELMORA_LIBRARY_TARGETS)
  if(NOT VELMORA_LIBRARY_PCH OR NOT targets)
    return()
  endif()
  get_directory_property(top_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  foreach(target IN LISTS targets)
    # Settings of its own, or a folder's, would not match a holder's.
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    if(NOT "${options}" STREQUAL "${top_options}")
      continue()
    endif()
    velmora_library_pch_reached(reached unknown ${target})
    if(unknown)
      continue()
    endif()
    set(qt_target "")
    if(Qt5::Widgets IN_LIST reached)
      set(qt_target Qt5::Widgets)
    elseif(Qt5::Core IN_LIST reached)
      set(qt_target Qt5::Core)
    else()
      continue()
    endif()
    # The Qt targets' own options come with the holder's Qt target.
    set(option_targets "")
    foreach(dependency IN LISTS reached)
      if(dependency MATCHES "^Qt5::")
        continue()
      endif()
      get_target_property(dependency_options ${dependency} INTERFACE_COMPILE_OPTIONS)
      if(dependency_options)
        list(APPEND option_targets ${dependency})
      endif()
    endforeach()
    list(SORT option_targets)
    velmora_library_pch_holder(holder ${qt_target} ${option_targets})
    target_precompile_headers(${target} REUSE_FROM ${holder})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Werror=invalid-pch>)

    velmora_compiled_sources(paths ${target})
    foreach(path IN LISTS paths)
      if(NOT EXISTS "${path}")
        continue()
      endif()
      velmora_library_pch_keeps_text(keeps_text "${path}")
      # A unity batch takes the header whatever its sources say, so such a
      # source also compiles alone.
      if(keeps_text)
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
                                    SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      velmora_library_pch_declares_qobjects(declares ${target})
      if(NOT declares)
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                                    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()
