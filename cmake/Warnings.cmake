# Compile options shared by every target of the project.
add_library(varnook_options INTERFACE)
target_compile_features(varnook_options INTERFACE cxx_std_17)
target_compile_options(varnook_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(varnook_options INTERFACE "${CMAKE_SOURCE_DIR}")

# What runs inside the host: no exception can ever leave it, and no RTTI is
# needed. Linked PRIVATE, so that tests built around the code keep their own.
add_library(varnook_product_options INTERFACE)
target_link_libraries(varnook_product_options INTERFACE varnook_options)
target_compile_options(varnook_product_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
  -ffunction-sections -fdata-sections
  # Stack canaries in the code that runs inside the mail client. Varnook.dll
  # carries its own guard and failure handler (plugin/stack_guard.cpp); other
  # programs take them from the toolchain's runtime.
  $<$<PLATFORM_ID:Windows>:-fstack-protector-strong>
  # The text paths search sixteen bytes at a time with SSE2 (text/common/byte_scan.*).
  # Every processor that runs the mail client has it; without the flag the
  # i686 compiler would fall back to the byte loops.
  $<$<PLATFORM_ID:Windows>:-msse2>)
