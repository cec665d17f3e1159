# Registers Windows test programs with CTest so that they run under Wine in the
# build's private prefix, which one setup fixture creates and one cleanup
# fixture shuts down.
set(VARNOOK_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")

add_test(NAME wine_prefix_setup
         COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh" init "${VARNOOK_WINEPREFIX}")
set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_prefix_cleanup
         COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh" stop "${VARNOOK_WINEPREFIX}")
set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# varnook_add_wine_test(NAME target [args...]): one CTest test that runs the
# Windows program under Wine (the target's emulator), with a time-out as a backstop.
function(varnook_add_wine_test name target)
  add_test(NAME ${name} COMMAND ${target} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 180)
endfunction()
