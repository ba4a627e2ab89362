# Build for Linux on one of the processors of cmake/targets.txt, named as
# there or by its GNU triple, with the GNU compiler for it:
#   cmake -B build-riscv64 --toolchain cmake/linux-cross.cmake -DKNJIGA_TARGET=riscv64
# The tests run the program natively where this machine runs it, else under
# qemu-user; -DKNJIGA_CPU=MODEL runs it under qemu as that processor (one of
# qemu's -cpu models, such as the target's oldest in the list), also where
# it would run natively.
set(CMAKE_SYSTEM_NAME Linux)
# CMake reads this file again for each check it compiles: the target goes along.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KNJIGA_TARGET KNJIGA_STATIC KNJIGA_CPU)

# The target's line of the list: its GNU triple and qemu's name for it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/targets.txt lines REGEX "^[^# ]")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 triple)
  list(APPEND names ${name})
  if(KNJIGA_TARGET STREQUAL name OR KNJIGA_TARGET STREQUAL triple)
    set(cpu ${name})
    list(GET fields 3 qemu)
    break()
  endif()
endforeach()
if(NOT cpu)
  string(JOIN ", " names ${names})
  message(FATAL_ERROR "Name the target, one of ${names}: -DKNJIGA_TARGET=aarch64, say")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${cpu})
# An i686 program is static unless told otherwise, so that an x86-64 kernel
# runs it without the i386 C library (PLATFORMS.md).
if(cpu STREQUAL i686 AND NOT DEFINED KNJIGA_STATIC)
  set(KNJIGA_STATIC ON CACHE BOOL "Link the C library in too: a program that runs on any Linux")
endif()

find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "The ${triple} cross compiler is missing: install it (Debian and Ubuntu: apt-get install g++-${triple})")
endif()

# This machine's own processor needs no root of its own, and runs natively.
if(cpu STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
  if(NOT KNJIGA_CPU)
    set(KNJIGA_RUNS_HERE ON)
    return()
  endif()
  set(sysroot /)
else()
  set(sysroot /usr/${triple})
  set(CMAKE_FIND_ROOT_PATH ${sysroot})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endif()

# How a program for the target runs here is said only in this file, which
# the build tree's "emulator" file carries. An x86-64 kernel may run a 32-bit
# program itself: the loader, run once, tells (PLATFORMS.md). A dynamically
# linked one needs the loader in /lib too; qemu finds it under -L.
if(cpu STREQUAL i686 AND CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL x86_64
   AND NOT "$ENV{KNJIGA_FORCE_QEMU}" AND NOT KNJIGA_CPU)
  execute_process(COMMAND ${sysroot}/lib/ld-linux.so.2 --help
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed AND (KNJIGA_STATIC OR EXISTS /lib/ld-linux.so.2))
    set(KNJIGA_RUNS_HERE ON)
    return()
  endif()
endif()
# qemu finds the program's loader and libraries under -L: a folder whose
# lib/ and lib64/ link to the cross C library's folders of those names, or
# to its lib/ where it has no lib64/. The loader looks in /lib first, so as
# not to take the target's C library that this machine may have for another
# use (libc6:ppc64el, say), which need not match the cross one.
find_program(KNJIGA_QEMU NAMES qemu-${qemu} qemu-${qemu}-static)
if(KNJIGA_QEMU)
  set(emulator ${KNJIGA_QEMU})
  if(KNJIGA_CPU)
    list(APPEND emulator -cpu ${KNJIGA_CPU})
  endif()
  if(NOT sysroot STREQUAL /)
    set(root ${CMAKE_BINARY_DIR}/qemu-root)
    file(MAKE_DIRECTORY ${root})
    foreach(lib lib lib64)
      if(IS_DIRECTORY ${sysroot}/${lib})
        file(CREATE_LINK ${sysroot}/${lib} ${root}/${lib} SYMBOLIC)
      else()
        file(CREATE_LINK ${sysroot}/lib ${root}/${lib} SYMBOLIC)
      endif()
    endforeach()
    list(APPEND emulator -L ${root} -E LD_LIBRARY_PATH=/lib)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
endif()
