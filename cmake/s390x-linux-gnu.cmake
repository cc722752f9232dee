# Cross-compiling for IBM Z (Debian's s390x, a big-endian CPU) with Debian's cross compiler, for
# the tests that need no window (the s390x preset builds windowless): they run here under
# qemu-user, with the cross compiler's own C and C++ libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L /usr/s390x-linux-gnu CACHE STRING "What runs this CPU's programs here")
# The host's x86-64 libraries are not this target's.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
