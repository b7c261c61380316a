# The Windows build (cmake/mingw-w64.cmake): every library of src/, and the tests that hold
# on Windows, run under Wine.
set(booktune_machine windows)
# Wide-character file APIs; nothing older than Windows 7.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The same libraries and the program (booktune.exe, which stands alone: the toolchain links
# everything statically) of the same sources as on POSIX; the terminal and the platform take
# their windows/ folders, and nothing needs ncurses.
booktune_libraries_and_program()
# CommandLineToArgvW (the program's words).
target_link_libraries(booktune_platform PUBLIC shell32)

# What holds only on POSIX, and why, in one place. The end-to-end tests of tests/e2e drive
# the program in a pseudo-terminal through libvterm, and the fuzz targets of fuzz/ need
# clang's libFuzzer: neither is built for Windows. The tests below are left out of the
# Windows runs; those whose sources say "#ifndef _WIN32" need POSIX calls even to build.
set(booktune_posix_only_tests
  # A folder its user may not list: POSIX permissions, and a second user (fork, setuid).
  FileDialogTest.AFolderThatCannotBeListedGivesItsMessageAndTheDialogStays
  # A full disk made by a file-size limit (setrlimit), in a child process (fork).
  CardDeletionTest.AFullDiskLeavesEveryCurrentFileAndBackupAsItWas
  RenameTitleTest.ADiskThatFillsLeavesEveryFileAsItWas
  # A temporary left behind by a process that has ended: a process id from fork.
  StartUpTest.TemporariesOfARunThatWasKilledAreRemoved
  # A FIFO (mkfifo) where a screen save file goes.
  ErrorReportFiles.AScreenSaveThatFailsIsNamedByItsPath
  # A file its user may not read: POSIX permissions, and a second user (setuid).
  ErrorReportFiles.AColourFileThatCannotBeReadIsReportedSoAndKept
  # A report left as it stands, told by its inode number (lstat).
  CardCheckTest.AnUnchangedReportIsLeftAsItStands
  # POSIX file modes (chmod, umask); Windows keeps the file's attributes instead
  # (tests/platform/windows).
  TextFileTest.CommitReplacesTheFileAndKeepsItsMode
  CardSwapTest.EveryFileADeletionReplacesKeepsItsMode
  CardSwapTest.TitleRenamingKeepsModes
  # Symbolic links, which the C++ library of MinGW-w64 cannot make; Windows links and
  # devices have their own tests in tests/platform/windows.
  TextFileTest.WriterReplacesTheFileALinkPointsTo
  LinkTest.*
  ScratchFileTest.ALinkOfThatNameIsReplacedNotWrittenThrough
  OwnNamesTest.ALinkUnderAnOwnNameIsReplacedAndWhatItNamedStaysAsItWas
  RenameTitleTest.LinksAtTheNewFilesNamesAreReplacedNotWrittenThrough
  TextBrowserTest.TheIndexIsNeverWrittenThroughALink
  # A full disk made by a file-size limit (setrlimit), in a child process (fork).
  TextFileTest.FileTooBigIsDiskFullAndChangesNothing
  ScratchFileTest.AFullDiskIsError61NotASilentLoss
  # DOS names translated to POSIX paths found whatever their letter case, and a drive letter
  # as the root of the one file system; on Windows the names are the system's own.
  DosFilesTest.ExistingNamesAreFoundWhateverTheirCase
  DosFilesTest.ExactSpellingIsPreferred
  DosFilesTest.AbsoluteNamesAndDriveLetters
  # Another process (fork) that writes between two lookups.
  TextFileTest.FilesMadeByAnotherProcessAreFoundByTheNextLookup
  # File names Windows cannot hold: one with "?" in it, and names of UTF-8 bytes as a POSIX
  # file system keeps them.
  FileDialogTest.EnterOnANameWithAWildcardShowsItAsTheMask
  FileDialogTest.NamesInUtf8ShowAsTheirCharacters
  # The bytes the process has read, from Linux's /proc/self/io.
  HelpTest.OnlyAsMuchOfTheFileIsReadAsTheLargestWindowCanShow
)

if(BOOKTUNE_TESTS)
  enable_testing()
  # GoogleTest from its sources, built with the cross compiler.
  set(BOOKTUNE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${BOOKTUNE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)

  # Every platform test that holds on Windows, and the folder fixture of tests/support (it
  # needs nothing above the platform).
  file(GLOB platform_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/platform/*_test.cpp)
  # Test files of POSIX calls, with a Windows form of their own in tests/platform/windows:
  # signal_hold raises POSIX signals (windows_console_control_test sends the console's
  # control events); history needs POSIX modes, symbolic links and inode numbers
  # (windows_history_test).
  set(platform_tests_posix_only history signal_hold)
  foreach(name ${platform_tests_posix_only})
    list(FILTER platform_test_sources EXCLUDE REGEX "/${name}_test\\.cpp$")
  endforeach()
  list(APPEND platform_test_sources ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/folder_test.cpp)
  file(GLOB windows_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/platform/windows/*_test.cpp)
  add_executable(platform_tests ${platform_test_sources} ${windows_test_sources})
  target_include_directories(platform_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(platform_tests PRIVATE booktune_platform gtest gtest_main)
  target_compile_definitions(platform_tests PRIVATE BOOKTUNE_INSIDE_PLATFORM)
  # Listing the tests runs the .exe under Wine: when the tests run, not when they build.
  gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)

  # The tests of the layers above the platform: one binary per folder, as on POSIX, each run
  # whole under Wine as one test (a Wine process for every case would cost minutes).
  add_library(booktune_test_support STATIC tests/support/folder_test.cpp tests/support/toolkit_test.cpp)
  target_include_directories(booktune_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(booktune_test_support PUBLIC booktune_program_state gtest)
  list(JOIN booktune_posix_only_tests ":" posix_only_filter)
  foreach(folder terminal ui lists config circuit settings shell)
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${folder}/*_test.cpp)
    add_executable(${folder}_tests ${test_sources})
    target_link_libraries(${folder}_tests PRIVATE booktune_${folder} booktune_test_support gtest_main)
    string(TOUPPER ${folder} room)
    target_compile_definitions(${folder}_tests PRIVATE BOOKTUNE_INSIDE_${room})
    add_test(NAME ${folder}_tests COMMAND ${folder}_tests --gtest_filter=-${posix_only_filter})
  endforeach()

  # The Windows console's own tests need a console: Wine gives a program one where it runs
  # in a terminal, so they run in a pseudo-terminal of their own, all in one test.
  file(GLOB console_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/terminal/windows/*_test.cpp)
  add_executable(windows_console_tests ${console_test_sources})
  target_link_libraries(windows_console_tests PRIVATE booktune_terminal gtest gtest_main)
  find_program(BOOKTUNE_SCRIPT script)
  if(BOOKTUNE_SCRIPT AND BOOKTUNE_WINE)
    add_test(NAME windows_console_tests
             COMMAND ${CMAKE_COMMAND} -DSCRIPT=${BOOKTUNE_SCRIPT} -DWINE=${BOOKTUNE_WINE}
                     -DPROGRAM=$<TARGET_FILE:windows_console_tests>
                     -DLOG=${CMAKE_BINARY_DIR}/windows_console_tests.log
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/terminal/windows/run_in_terminal.cmake)
  else()
    message(WARNING "without script (util-linux) and Wine the Windows console's tests do not run")
  endif()
  # The console by hand: `wine windows_console_echo.exe` in a terminal.
  add_executable(windows_console_echo ${CMAKE_CURRENT_SOURCE_DIR}/tests/terminal/windows/console_echo.cpp)
  target_link_libraries(windows_console_echo PRIVATE booktune_terminal)

  # The program end to end: booktune.exe under Wine leaves the files the POSIX program leaves
  # after the same key scripts. BOOKTUNE_POSIX_BUILD is a POSIX build folder with booktune
  # and circuit_generator (scripts/build-windows makes one).
  set(BOOKTUNE_POSIX_BUILD "" CACHE PATH "POSIX build folder the Windows program is compared with")
  if(BOOKTUNE_POSIX_BUILD AND BOOKTUNE_WINE)
    add_test(NAME program_leaves_the_files_of_posix
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/same_files_on_windows.sh
                     $<TARGET_FILE:booktune> ${BOOKTUNE_WINE}
                     ${BOOKTUNE_POSIX_BUILD}/booktune ${BOOKTUNE_POSIX_BUILD}/circuit_generator)
    set_tests_properties(program_leaves_the_files_of_posix PROPERTIES
                         ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wine;WINEDEBUG=-all")
    # The program on the Windows console, under Wine in a tmux terminal.
    find_program(BOOKTUNE_TMUX tmux)
    if(BOOKTUNE_TMUX)
      add_test(NAME program_on_the_console_in_a_terminal
               COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/windows_console.sh
                       $<TARGET_FILE:booktune> ${BOOKTUNE_WINE} ${BOOKTUNE_POSIX_BUILD}/circuit_generator)
      set_tests_properties(program_on_the_console_in_a_terminal PROPERTIES
                           ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wine;WINEDEBUG=-all")
    endif()
  endif()
endif()
