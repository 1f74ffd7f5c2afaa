# cw_library(<name> [RECURSE] [DEPS ...]): one library from every .cpp beside the calling
# CMakeLists (and its internal/ folder; with RECURSE, every folder below it that has no
# CMakeLists.txt of its own).
# Headers are included by repository-rooted path ("engine/core/decimal.h").
function(cw_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    # A folder below with its own CMakeLists.txt is its own library (the reader kit).
    file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(own IN LISTS own_lists)
      get_filename_component(own_dir ${own} DIRECTORY)
      list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.cpp)
  endif()
  if(NOT sources)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} INTERFACE POINTERHOLDER_TRANSITION=4)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC POINTERHOLDER_TRANSITION=4)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# cw_test_properties(<target> [LABELS ...] [SLOW <regex>]): the environment every test of
# <target> runs with (the source folder, the OCR models, the per-user OCR page cache off so
# tests write nothing in the home folder), its labels, and the label "slow" on every test
# whose full name matches <regex> (those that run a real OCR engine: ctest -LE slow leaves
# them out). Such a test keeps about two cores busy, and is counted as two of ctest's
# slots: sixteen of them at once on sixteen cores took each one near its timeout.
# gtest_discover_tests splits list-valued PROPERTIES into separate words, so the
# properties are set by a CTest include file that runs after the discovered tests are added.
function(cw_test_properties target)
  cmake_parse_arguments(ARG "" "SLOW" "LABELS" ${ARGN})
  set(environment "CW_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "CW_MODELS_DIR=${CW_MODELS_DIR}" "COBBLEWHISTLE_OCR_CACHE=off")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  set(text "if(DEFINED ${target}_TESTS)\n")
  string(APPEND text "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
  if(ARG_LABELS)
    string(APPEND text "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS [==[${ARG_LABELS}]==])\n")
  endif()
  if(ARG_SLOW)
    set(slow_labels ${ARG_LABELS} slow)
    string(APPEND text "  foreach(test IN LISTS ${target}_TESTS)\n"
                       "    if(test MATCHES [==[${ARG_SLOW}]==])\n"
                       "      set_tests_properties(\${test} PROPERTIES LABELS [==[${slow_labels}]==] PROCESSORS 2)\n"
                       "    endif()\n"
                       "  endforeach()\n")
  endif()
  string(APPEND text "endif()\n")
  file(WRITE "${script}" "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# cw_tests(<name> [RECURSE] [LABELS ...] [SLOW <regex>] [DEPS ...]): one GoogleTest binary
# from every *_test.cpp beside the calling CMakeLists (with RECURSE, in every folder below
# it too), registered with CTest with the properties of cw_test_properties.
include(GoogleTest)
function(cw_tests name)
  cmake_parse_arguments(ARG "RECURSE" "SLOW" "DEPS;LABELS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  cw_test_properties(${name} LABELS ${ARG_LABELS} SLOW "${ARG_SLOW}")
endfunction()

# Adds every folder below the calling one that has a CMakeLists.txt (one test binary per
# reader family, for example).
function(cw_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# cw_stack(<name> MODULE <file> PROPERTY <property> FRONT <front> SOURCES ... [LIBRARIES ...]):
# code a program may load as a module the first time it is used rather than link.
# - <name>_stack_objects: SOURCES compiled position-independent, calling <front> and
#   LIBRARIES;
# - <name>_stack: those objects as a static library, for programs and tests that link
#   the code itself;
# - the module <file>.so beside the program: the same objects and LIBRARIES. The
#   engine's own symbols stay undefined there and bind to the program's single copy
#   when it is loaded; the module's own functions bind to themselves, so the loader's
#   forwarding definitions of the same names never capture its calls;
# - <name>: what consumers link. A program whose <property> is on gets
#   <name>_loader (the caller's to define) in place of the stack.
function(cw_stack name)
  cmake_parse_arguments(ARG "" "MODULE;PROPERTY;FRONT" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name}_stack_objects OBJECT ${ARG_SOURCES})
  set_target_properties(${name}_stack_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name}_stack_objects PUBLIC ${ARG_FRONT} ${ARG_LIBRARIES})
  add_library(${name}_stack STATIC)
  target_link_libraries(${name}_stack PUBLIC ${name}_stack_objects)

  add_library(${ARG_MODULE} MODULE $<TARGET_OBJECTS:${name}_stack_objects>)
  target_link_libraries(${ARG_MODULE} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${ARG_MODULE} PRIVATE "LINKER:-Bsymbolic-functions")
  set_target_properties(${ARG_MODULE} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_FRONT}
    $<IF:$<BOOL:$<TARGET_PROPERTY:${ARG_PROPERTY}>>,${name}_loader,${name}_stack>)
endfunction()

# cw_stacks_on_first_use(<program>): <program> links the loaders of the OCR stack, the
# PDF writer and the photo road's pixel code instead of the code itself, and loads each
# as a module the first time it is used. The program exports what the modules bind to:
# every engine symbol, with the engine libraries they call into linked whole, so that
# each symbol they need is there even when the program itself never calls it. The
# program must sit beside cobblewhistle_ocr.so, cobblewhistle_pdf.so and
# cobblewhistle_photo.so.
function(cw_stacks_on_first_use program)
  set_target_properties(${program} PROPERTIES
    CW_OCR_ON_FIRST_USE ON CW_PDF_ON_FIRST_USE ON CW_PHOTO_ON_FIRST_USE ON)
  add_dependencies(${program} cobblewhistle_ocr cobblewhistle_pdf cobblewhistle_photo)
  target_link_options(${program} PRIVATE
    "LINKER:--export-dynamic-symbol=_Z*2cw*"
    "LINKER:--whole-archive" $<TARGET_FILE:engine_ocr_front> $<TARGET_FILE:engine_intake_photos>
    $<TARGET_FILE:engine_model> $<TARGET_FILE:engine_core> "LINKER:--no-whole-archive")
endfunction()

# cw_search_heavy_binders_first(<program>): the loader binds each library's symbols
# when it loads it, looking every one up through the program's libraries in the order
# the program needs them, each lookup walking past every library listed before the one
# that defines it. The C library is where nearly a thousand of them end, and a few
# libraries bind thousands of their own (libcrypto about 3,700, libstdc++ 2,100, QPDF
# 1,700, spdlog 900, GnuTLS with Nettle under QPDF 1,600), so those go first: about a
# millisecond of every short run. libm goes before the C library, as it did, so the
# few functions both define still bind where they did. Every one is loaded anyway; one
# this system does not have is left out of the list. WITHOUT_TRANSPORT: a program that
# serves nothing, which must not be made to load the HTTP transport and TLS library.
function(cw_search_heavy_binders_first program)
  cmake_parse_arguments(ARG "WITHOUT_TRANSPORT" "" "" ${ARGN})
  set(first "")
  foreach(soname libcrypto.so.3 libstdc++.so.6 libqpdf.so.29 libm.so.6 libc.so.6 libspdlog.so.1.10 libnettle.so.8
                 libgnutls.so.30 libunistring.so.2 libcpp-httplib.so.0.11 libhogweed.so.6 libssl.so.3 libgmp.so.10
                 libjpeg.so.62)
    if(ARG_WITHOUT_TRANSPORT AND soname MATCHES "^lib(cpp-httplib|ssl)[.]")
      continue()
    endif()
    unset(library)
    find_library(library NAMES ${soname} NO_CACHE)
    if(library)
      list(APPEND first ${library})
    endif()
  endforeach()
  if(first)
    target_link_options(${program} BEFORE PRIVATE "LINKER:--push-state,--no-as-needed" ${first} "LINKER:--pop-state")
  endif()
endfunction()
