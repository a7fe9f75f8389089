# Target helpers shared by src/, tests/ and bench/.
#
# Every folder of src/ is one static library, vellumar_<folder> (alias
# vellumar::<folder>), built from the sources of that folder; a folder
# nested in a mode's folder is named by both (src/montage/engine:
# montage_engine). Its dependencies are stated where it is declared, so the
# layering of the program reads off the CMakeLists.txt files of src/.

# vellumar_pch_holder(<name> <module> [OPTIONS <compile options>...])
# A target that owns Qt's headers up to <module> (Core, Gui or Widgets)
# precompiled, for targets that reuse them; used with GCC, the compiler of
# the tests' build (the fuzzing build's Clang goes without). GCC takes such
# a header only where every macro it was made with is defined alike, so it
# is made with <module>'s definitions and the project's alone, and with its
# users' options: a user may then add definitions that Qt's headers never
# read. Qt's headers differ by module (qApp names the richest application
# class linked), so a target reuses the holder of the richest module it
# links.
function(vellumar_pch_holder name module)
  cmake_parse_arguments(ARG "" "" "OPTIONS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch_holder.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The one source of the targets that own precompiled headers.\n")
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE Qt6::${module})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  set(headers)
  foreach(each Core Gui Widgets)
    list(APPEND headers <Qt${each}/Qt${each}>)
    if(each STREQUAL module)
      break()
    endif()
  endforeach()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# vellumar_library(<folder> [QT <Qt components>] [DEPENDS <our folders>] [LIBS <other targets>])
function(vellumar_library folder)
  cmake_parse_arguments(ARG "" "" "QT;DEPENDS;LIBS" ${ARGN})
  set(target vellumar_${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  # Program entry points are not library code.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A sub-folder with a CMakeLists.txt of its own is a library of its own
  # (a mode's engine under the mode).
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS nested)
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    set(kept)
    foreach(source IN LISTS sources)
      string(FIND "${source}" "${nested_dir}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")

  set(deps)
  foreach(qt IN LISTS ARG_QT)
    list(APPEND deps Qt6::${qt})
  endforeach()
  foreach(dep IN LISTS ARG_DEPENDS)
    list(APPEND deps vellumar::${dep})
  endforeach()
  list(APPEND deps ${ARG_LIBS})

  if(compiled)
    add_library(${target} STATIC ${sources})
    # The moc scan reruns only for files it has seen before: when the
    # folder gains or loses a file (a merge, a new class), drop its stamp so
    # an incremental build scans again instead of missing a moc file.
    if(NOT "${sources}" STREQUAL "${VELLUMAR_SOURCES_${folder}}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
      set(VELLUMAR_SOURCES_${folder} "${sources}" CACHE INTERNAL "")
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # Our sources each parse much the same Qt headers: compiled eight to a
    # unit, a library builds in about a third of the time, which the
    # sanitized build of every test run feels most. Names private to a
    # source therefore stay unique within its library, and a source may
    # meet the macros of the sources before it in its unit (Qt's emit):
    # scripts/unity-check lists where one lands on a name of ours.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  else()
    # A folder whose code has not been written yet still exists as a target,
    # so that its dependants can name it already.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
  add_library(vellumar::${folder} ALIAS ${target})
endfunction()

# vellumar_drawn_pictures(<folder> <name> PREFIX <prefix> DIR <dir> DRAW <program> PICTURES <names>)
# Pictures drawn by a program of ours and kept in the repository:
# resources/<dir>/<name>.png for each of <names>, compiled into the folder's
# library under the resource path <prefix>/<name>.png. The program that
# draws them, resources/<program>.cpp, is a target outside the default
# build (its source tells how to run it).
function(vellumar_drawn_pictures folder name)
  cmake_parse_arguments(ARG "" "PREFIX;DIR;DRAW" "PICTURES" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/resources/${ARG_DIR})
  set(pictures ${ARG_PICTURES})
  list(TRANSFORM pictures PREPEND ${dir}/)
  list(TRANSFORM pictures APPEND .png)
  qt_add_resources(vellumar_${folder} ${name} PREFIX ${ARG_PREFIX} BASE ${dir} FILES ${pictures})
  get_filename_component(program ${ARG_DRAW} NAME)
  add_executable(${program} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/resources/${ARG_DRAW}.cpp)
  target_link_libraries(${program} PRIVATE Qt6::Gui)
endfunction()

# Environment of every test process: offscreen widgets and a home folder of
# the test's own inside the build tree, never the user's.
function(vellumar_test_environment test name)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;VELLUMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  vellumar_test_cost(${test})
endfunction()

# A test named in VELLUMAR_LONG_TESTS (tests/CMakeLists.txt) starts early.
function(vellumar_test_cost test)
  if(test IN_LIST VELLUMAR_LONG_TESTS)
    set_tests_properties(${test} PROPERTIES COST 1000)
  endif()
endfunction()

# vellumar_richest_qt(<out> <targets>...)
# Sets <out> to Widgets, Gui or Core: the richest of those Qt modules that
# the targets link, directly or through the libraries they link.
function(vellumar_richest_qt out)
  set(pending ${ARGN})
  set(seen)
  set(level Core)
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib STREQUAL "Qt6::Widgets")
      set(level Widgets)
    elseif(lib STREQUAL "Qt6::Gui" AND level STREQUAL "Core")
      set(level Gui)
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    get_target_property(linked ${lib} INTERFACE_LINK_LIBRARIES)
    if(linked)
      # $<LINK_ONLY:x> still links x.
      list(TRANSFORM linked REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1")
      list(APPEND pending ${linked})
    endif()
  endwhile()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

# vellumar_tests(<folder> [RECURSE] LIBS <targets> [PARTS <name> <part>...])
# Each tst_<name>.cpp of the calling folder (with RECURSE: of its sub-folders
# too) becomes one Qt Test program and one CTest test "<folder>/<name>".
# <folder> may be a path such as montage/engine; the program is then
# test_montage_engine_<name>. With PARTS, the program <name> (which must
# understand "--part <part>") runs as one test "<folder>/<name>_<part>" per
# part instead, for a program too long for one test's time limit.
function(vellumar_tests folder)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;PARTS" ${ARGN})
  set(split)
  set(parts)
  if(ARG_PARTS)
    list(POP_FRONT ARG_PARTS split)
    set(parts ${ARG_PARTS})
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  endif()
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    string(REGEX REPLACE "^tst_" "" name ${base})
    string(REPLACE "/" "_" target test_${folder}_${name})
    # The test's meta-object code, which it includes as <base>.moc, comes
    # from a moc of its own rather than from AUTOMOC: AUTOMOC's step per
    # program, and its moc reading all of Qt's headers, cost more than
    # compiling many a test. moc needs only our own headers (their classes
    # and enums) and knows Qt's macros by itself; Qt's headers, which it
    # cannot find here, it passes over.
    set(mocdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    set(moc ${mocdir}/${base}.moc)
    add_custom_command(OUTPUT ${moc}
      COMMAND Qt6::moc -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/tests
              --output-dep-file ${src} -o ${moc}
      DEPENDS ${src} Qt6::moc
      DEPFILE ${moc}.d
      VERBATIM)
    add_executable(${target} ${src} ${moc})
    set_source_files_properties(${moc} PROPERTIES HEADER_FILE_ONLY ON)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_include_directories(${target} PRIVATE ${mocdir})
    target_link_libraries(${target} PRIVATE Qt6::Test vellumar_testsupport ${ARG_LIBS})
    # A test's own code is mostly calls and checks: unoptimised it compiles
    # faster, and the libraries under test keep their optimisation.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
    # A test includes <QtTest>, all of Qt Core with it: parsing the headers
    # was about half of its compile. (The libraries include single classes,
    # which parse faster than a precompiled module loads.)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      vellumar_richest_qt(module vellumar_testsupport ${ARG_LIBS})
      string(TOLOWER vellumar_test_pch_${module} pch)
      if(NOT TARGET ${pch})
        vellumar_pch_holder(${pch} ${module} OPTIONS $<$<CONFIG:Debug>:-O0>)
      endif()
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
    # Without Qt Test's crash handler, which would take the fatal signals
    # from the sanitizers: their reports say which thread crashed, and where.
    if(name STREQUAL split)
      foreach(part IN LISTS parts)
        add_test(NAME ${folder}/${name}_${part} COMMAND ${target} -nocrashhandler --part ${part})
        vellumar_test_environment(${folder}/${name}_${part} ${target})
      endforeach()
    else()
      add_test(NAME ${folder}/${name} COMMAND ${target} -nocrashhandler)
      vellumar_test_environment(${folder}/${name} ${target})
    endif()
  endforeach()
endfunction()

# vellumar_fuzz_target(<name> SOURCE <file> LIBS <targets> CORPUS <dir>)
# With VELLUMAR_FUZZ the source becomes a libFuzzer program fuzz_<name>.
# Otherwise it is linked with a replay driver and CTest runs it over every
# file of <dir>/corpus and <dir>/crashes, so a crash found once stays fixed.
function(vellumar_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  set(target fuzz_${name})
  if(VELLUMAR_FUZZ)
    add_executable(${target} ${ARG_SOURCE})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    # The replay driver is the same for every target: compiled once.
    if(NOT TARGET vellumar_fuzz_replay)
      add_library(vellumar_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
      target_compile_options(vellumar_fuzz_replay PRIVATE $<$<CONFIG:Debug>:-O0>)
      set_target_properties(vellumar_fuzz_replay PROPERTIES POSITION_INDEPENDENT_CODE ON
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endif()
    add_executable(${target} ${ARG_SOURCE} $<TARGET_OBJECTS:vellumar_fuzz_replay>)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    # A fuzz target declares no Qt object: the moc scan would only cost time.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  if(NOT VELLUMAR_FUZZ)
    add_test(NAME fuzz/${name}
      COMMAND ${target} ${ARG_CORPUS}/corpus ${ARG_CORPUS}/crashes)
    vellumar_test_environment(fuzz/${name} ${target})
  endif()
endfunction()

# vellumar_test_tool(<name> <sources>...)
# A program of the tests' folders that writes their fixtures or seeds (run by
# hand, never by a test). Like a test's own code it is built unoptimised in
# Debug: it compiles faster and speed does not matter.
function(vellumar_test_tool name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# vellumar_tsan_test(<name> PROGRAM <program> [RUN_ENV <VAR=value>...]
#                    [SKIP_RETURN_CODE <code>])
# A ThreadSanitizer test, which cannot share a build with AddressSanitizer:
# the calling folder's tsan/ belongs to the project tests/tsan, which the
# test "tsan/build" configures and builds, and the test, one CTest test
# "<folder>/<name>" (<folder> its path under tests/), runs its <program>.
# RUN_ENV is set for the program only.
function(vellumar_tsan_test name)
  cmake_parse_arguments(ARG "" "PROGRAM;SKIP_RETURN_CODE" "RUN_ENV" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set(env TSAN_OPTIONS=halt_on_error=1 ${ARG_RUN_ENV})
  get_property(built GLOBAL PROPERTY VELLUMAR_TSAN_BUILD)
  if(NOT built)
    set_property(GLOBAL PROPERTY VELLUMAR_TSAN_BUILD ON)
    # Quiet, its log shown on failure.
    set(tsan ${CMAKE_BINARY_DIR}/tests/tsan)
    add_test(NAME tsan/build
      COMMAND sh -c "'${CMAKE_COMMAND}' -S '${PROJECT_SOURCE_DIR}/tests/tsan' -B '${tsan}' -G '${CMAKE_GENERATOR}' > /dev/null && '${CMAKE_COMMAND}' --build '${tsan}' --parallel > '${tsan}/build.log' 2>&1 || { cat '${tsan}/build.log'; exit 1; }")
    # Before the longest tests, which run beside it while it builds.
    set_tests_properties(tsan/build PROPERTIES FIXTURES_SETUP tsan COST 2000)
  endif()
  add_test(NAME ${folder}/${name} COMMAND ${CMAKE_BINARY_DIR}/tests/tsan/${folder}/${ARG_PROGRAM}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${folder}/${name} PROPERTIES FIXTURES_REQUIRED tsan
    ENVIRONMENT "${env}")
  if(DEFINED ARG_SKIP_RETURN_CODE)
    set_tests_properties(${folder}/${name} PROPERTIES SKIP_RETURN_CODE ${ARG_SKIP_RETURN_CODE})
  endif()
  vellumar_test_cost(${folder}/${name})
endfunction()

# vellumar_benchmark(<name> SOURCES <files> LIBS <targets>)
function(vellumar_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
