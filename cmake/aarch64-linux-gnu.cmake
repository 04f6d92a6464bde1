# Cross build for arm64, the processor of phones, with Debian's cross compiler and the
# arm64 libraries installed beside the host's (multiarch, /usr/lib/aarch64-linux-gnu).
# Programs built here run under user-mode emulation: tests, test discovery and the
# content tools that the build runs itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The arm64 loader and libraries stand at their usual multiarch places, so the emulator needs
# no library root (-L would also send the programs that tests start, such as the test web
# server, through it, and they would never start).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# pkg-config reads the arm64 .pc files only. PhysicsFS's arm64 headers package cannot be
# installed beside the host's, so its .pc file comes from here and points at the arm64
# library with the host's (identical) header.
set(ENV{PKG_CONFIG_LIBDIR}
    "${CMAKE_CURRENT_LIST_DIR}/pkgconfig-aarch64:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
