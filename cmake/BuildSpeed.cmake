# How the build runs fast; nothing here changes what is built.
#
# Each target's moc step waits only for its own sources (not for the libraries it links), so every library
# compiles as soon as its own moc step is done instead of in waves along the link order.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# The Qt and standard headers nearly every file includes, parsed once into a precompiled header.
set(QV_PCH_CORE
  <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QSet> <QMap> <QDir> <QFile> <QFileInfo>
  <QObject> <QTimer> <QElapsedTimer> <QRegularExpression> <QTemporaryDir> <QProcess> <QPointer>
  <algorithm> <array> <cmath> <cstdio> <functional> <memory> <optional> <stdexcept> <vector>)
set(QV_PCH_WIDGETS ${QV_PCH_CORE}
  <QApplication> <QWidget> <QLabel> <QAction> <QLineEdit> <QPushButton> <QMouseEvent> <QVBoxLayout>
  <QHBoxLayout> <QGridLayout> <QPainter> <QImage> <QPixmap> <QMenu> <QMenuBar> <QMainWindow> <QComboBox>
  <QMessageBox> <QAbstractTableModel> <QTableView> <QHeaderView>)
set(QV_PCH_TESTS ${QV_PCH_WIDGETS} <gtest/gtest.h> <gmock/gmock.h>)

# Whether TARGET links LIB, directly or through the project's own libraries (the answer in VAR).
function(qv_links target lib var)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL lib)
      set(${var} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# Every C++ target defined in DIR and below.
function(qv_targets_below dir var)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    qv_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# A target that only compiles the precompiled header HEADERS with the flags LIBS give, for others to reuse.
function(qv_precompiled_header name headers libs)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/${name}.cpp CONTENT "// the precompiled header alone\n")
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${libs})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Every library and program that uses Qt Widgets reuses one precompiled header of the headers above, the tests
# one with GoogleTest as well; the few files that use Qt Core alone parse their headers as they are.
function(qv_precompile_headers)
  qv_precompiled_header(qv_pch_widgets "${QV_PCH_WIDGETS}" Qt6::Widgets)
  qv_precompiled_header(qv_pch_tests "${QV_PCH_TESTS}" "Qt6::Widgets;GTest::gtest")
  qv_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    qv_links(${t} GTest::gtest tests)
    qv_links(${t} Qt6::Widgets widgets)
    if(tests AND widgets)
      target_precompile_headers(${t} REUSE_FROM qv_pch_tests)
    elseif(widgets)
      target_precompile_headers(${t} REUSE_FROM qv_pch_widgets)
    endif()
  endforeach()
endfunction()
