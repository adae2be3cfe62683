# How every target of the project is built: warnings, and the sanitizers or
# fuzzing coverage when asked for, through one interface library that each
# target links; and include roots that show a library only the headers of
# what it links.

add_library(tipstream_build_flags INTERFACE)
target_compile_options(tipstream_build_flags INTERFACE -Wall -Wextra)
if(TIPSTREAM_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets add the driver.
  target_compile_options(tipstream_build_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(tipstream_build_flags INTERFACE -fsanitize=address,undefined)
elseif(TIPSTREAM_SANITIZE)
  target_compile_options(tipstream_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tipstream_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# tipstream_library_headers(<target> <prefix> [<folder>])
# Consumers include the library's headers as "<prefix>/name.h" (for example
# "dos/io_status.h"). The include root holds only that prefix, a link to
# the library's folder (the current one unless given), so that a target
# reaches the headers of the libraries it links and of no others.
function(tipstream_library_headers target prefix)
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(folder ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${prefix})
    file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Links the build flags into every target made below `dir`.
function(tipstream_apply_build_flags dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${target} PRIVATE tipstream_build_flags)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    tipstream_apply_build_flags(${subdir})
  endforeach()
endfunction()

# tipstream_require(<found variable> <what> <Debian package>)
# Stops the configuration with the package to install, so that nothing is
# left out of the build without a word.
function(tipstream_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} is missing: install the Debian package ${package} "
                        "(scripts/setup.sh does it when run as root).")
  endif()
endfunction()
