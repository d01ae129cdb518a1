# Tests: GoogleTest built from Debian's source package with the same compiler as the code.
# In the Windows build every test executable runs under Wine through the emulator wrapper
# (build/wine-run), in a Wine prefix of the build tree's own.
enable_testing()
include(GoogleTest)

set(MENDOR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(EXISTS ${MENDOR_GTEST_SOURCE}/CMakeLists.txt AND NOT MENDOR_FUZZ)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${MENDOR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own sources are not ours to warn about, nor are they Shift-JIS.
  target_compile_options(gtest PRIVATE -w -fexec-charset=UTF-8)
  target_compile_options(gtest_main PRIVATE -w -fexec-charset=UTF-8)
  if(WIN32)
    target_compile_definitions(gtest PUBLIC GTEST_HAS_NOTIFICATION_=1)
    target_compile_options(gtest PUBLIC
      "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/gtest_notification.h")
  endif()
  set(MENDOR_HAVE_GTEST ON)
endif()

if(WIN32)
  set(MENDOR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_SOURCE_DIR}/scripts/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
  # Static C and C++ runtimes: executables need no DLL beyond those of Windows itself.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # printf-style formatting from msvcrt.dll rather than a second, static copy of it.
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=0)
endif()

# mendor_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [GUI] [DRIVES])
#   GUI:    opens windows; needs the X display that scripts/test provides (Xvfb).
#   DRIVES: maps Wine drive letters.
#   Tests of either kind never run at the same time as each other.
function(mendor_add_test name)
  if(NOT MENDOR_HAVE_GTEST)
    return()
  endif()
  cmake_parse_arguments(T "GUI;DRIVES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # GoogleTest's assertions need exceptions, and the test's own frames the unwind tables that the
  # program's code goes without; nothing may throw through the code under test.
  target_compile_options(${name} PRIVATE -fexceptions -fasynchronous-unwind-tables)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(WIN32)
    target_link_libraries(${name} PRIVATE mendor_test_support)
  endif()
  set(labels unit)
  if(T_GUI)
    set(labels gui)
  endif()
  set(props LABELS ${labels} TIMEOUT 300)
  # Tests with windows take turns on the display (keyboard focus and the active window are
  # shared by every program on it), and tests that map drive letters take turns on those: both
  # kinds hold one lock, as a test may be of both kinds.
  if(T_GUI OR T_DRIVES)
    list(APPEND props RESOURCE_LOCK wine_display_and_drives)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
                       PROPERTIES ${props})
endfunction()
