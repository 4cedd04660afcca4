include(CheckLinkerFlag)
# lld links the sanitizer builds' large test binaries several times faster than the default linker.
check_linker_flag(CXX -fuse-ld=lld QUVAN_HAVE_LLD)

# Common compile settings for every target of the project.
function(quvan_target_defaults target)
  if(QUVAN_HAVE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                         -Wno-missing-field-initializers)
  if(QUVAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 warns falsely about std::string copies when optimising (its bug 105651).
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
    # A unity build includes each source into its batch, and GCC takes every included file for a header: a
    # class holding a type from the source's own anonymous namespace would be flagged as if a header did so.
    if(CMAKE_UNITY_BUILD)
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # Our shared libraries replace none of each other's functions, so calls inside a library may bind directly
  # (and inline) instead of going through its symbol table.
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY
                             QT_NO_URL_CAST_FROM_STRING)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  # __FILE__ (in test failures and asserts) names a file from the checkout's top, so the objects are the same
  # whichever folder the checkout is in, and ccache shares them.
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # ccache reads a source through GCC's preprocessor; this keeps the precompiled header in that output.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
  if(QUVAN_SANITIZE)
    # The dynamic-type check is left out: Qt WebEngine exports libstdc++'s template vtables built without
    # type information, and the dynamic linker can hand those to our shared libraries, which the check then
    # reports as objects of no type.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QUVAN_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# One precompiled header serves every target: a header per target cost 140 MB each in a sanitizer build, and
# every target compiles with the same options, so they can all read the one built here.
function(quvan_precompiled_header_host)
  add_library(quvan_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/QtPrecompiled.cpp)
  set_target_properties(quvan_pch PROPERTIES AUTOMOC OFF)
  quvan_target_defaults(quvan_pch)
  target_link_libraries(quvan_pch PRIVATE Qt6::Core)
  # Named through the include path, so the header CMake generates around it says the same in every checkout
  # and ccache can share what a build in another folder compiled.
  target_precompile_headers(quvan_pch PRIVATE <QtPrecompiled.h>)
endfunction()

# Compile settings and the shared precompiled header, for a target just added.
function(quvan_target_setup target)
  quvan_target_defaults(${target})
  target_precompile_headers(${target} REUSE_FROM quvan_pch)
endfunction()

# A part of kit or of the app: an object library, its sources compiled once, saying what it needs (its
# headers, definitions and the libraries it links) as usage requirements. The app's program links the
# parts themselves (app/CMakeLists.txt says why); everything else links a shared library made of them
# (quvan_shared_library).
function(quvan_part target)
  add_library(${target} OBJECT ${ARGN})
  quvan_target_setup(${target})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# A shared library of the project. The tests, the benchmarks, the tools and the sample server link kit
# and the app as shared libraries: linked statically, each of the many test binaries carried its own
# copy of them with their sanitizer data, gigabytes in all.
function(quvan_library target)
  add_library(${target} SHARED ${ARGN})
  quvan_target_setup(${target})
  # A library's references to its own functions (its calls, and the tens of thousands of vtable slots of the
  # app's screens and cells) are bound when it is linked, not looked up by the dynamic loader at each start:
  # the same promise as -fno-semantic-interposition above, kept by the linker.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

# The shared library `target` made of the parts `parts`, which it passes on with their usage requirements: an
# object library's objects go only into what links it directly, so a binary linking `target` has each part
# once, in the shared library.
function(quvan_shared_library target)
  quvan_library(${target})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# Only for what must be linked into each binary, such as the tests' main.
function(quvan_static_library target)
  add_library(${target} STATIC ${ARGN})
  quvan_target_setup(${target})
endfunction()

function(quvan_executable target)
  add_executable(${target} ${ARGN})
  quvan_target_setup(${target})
endfunction()

# Sources compiled on their own in a unity build. Only the generated sources that carry the build's paths
# (BuildPaths.cpp, PagesFolder.cpp, BuildResources.cpp) are: they change with the build folder, and kept apart
# they leave every batch beside them the same in any folder, for the compiler cache. A file-local helper takes a
# name of its own instead of being compiled alone. Call it in the folder that adds the target.
function(quvan_unity_exclude)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# A system library that `target` loads with dlopen where it is first wanted (kit/foundation/SystemLibrary.h)
# rather than links: the headers of the imported target `imported`, and as the definition `define` the name
# the loader knows `library` (its file) by, read from the file.
function(quvan_loaded_library target define imported library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "cannot read the SONAME of ${library}")
  endif()
  target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${imported},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:${imported},INTERFACE_COMPILE_OPTIONS>)
endfunction()
