# Link options for every Windows binary: the C and C++ runtimes linked in
# statically, so that a user copies one file and it loads with only system
# DLLs; address-space randomisation and no-execute data, as Windows expects of
# a module it maps into another program; no link time stamp, so that the same
# sources give the same bytes.
add_library(varnook_windows_link INTERFACE)
target_link_options(varnook_windows_link INTERFACE
  -static -static-libgcc -static-libstdc++
  -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-insert-timestamp
  -Wl,--gc-sections
  # The stack protector's runtime, for programs that do not define their own.
  -fstack-protector-strong)
