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

# Tests may run in another locale than the Japanese one (ANSI code page 932):
# cmake/wine-env.sh reads it from VARNOOK_WINE_LOCALE in the test's
# environment and keeps a prefix per locale, which has a setup and a cleanup
# fixture of its own, wine_<language> (wine_en_US). A user's locale apart from
# the Japanese system's (VARNOOK_WINE_USER_LOCALE) has one too,
# wine_user_<language>.
# The decoded fields are shown in the ANSI code page of each of these:
# 1252, 1251, 1250, 936 and 949.
set(VARNOOK_OTHER_WINE_LOCALES en_US.UTF-8 ru_RU.UTF-8 pl_PL.UTF-8 zh_CN.UTF-8 ko_KR.UTF-8)
set(VARNOOK_WINE_USER_LOCALES en_US.UTF-8)

# varnook_add_wine_prefix(VARIANT ENVIRONMENT): the setup and cleanup
# fixture wine_<VARIANT> of the prefix cmake/wine-env.sh picks in that
# environment.
function(varnook_add_wine_prefix variant environment)
  add_test(NAME wine_prefix_setup_${variant}
           COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh" init "${VARNOOK_WINEPREFIX}")
  set_tests_properties(wine_prefix_setup_${variant} PROPERTIES
    FIXTURES_SETUP wine_${variant} ENVIRONMENT "${environment}" TIMEOUT 300)
  add_test(NAME wine_prefix_cleanup_${variant}
           COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh" stop "${VARNOOK_WINEPREFIX}")
  set_tests_properties(wine_prefix_cleanup_${variant} PROPERTIES
    FIXTURES_CLEANUP wine_${variant} ENVIRONMENT "${environment}" TIMEOUT 60)
endfunction()

foreach(locale IN LISTS VARNOOK_OTHER_WINE_LOCALES)
  string(REGEX REPLACE "\\..*$" "" language "${locale}")
  varnook_add_wine_prefix(${language} "VARNOOK_WINE_LOCALE=${locale}")
endforeach()
foreach(locale IN LISTS VARNOOK_WINE_USER_LOCALES)
  string(REGEX REPLACE "\\..*$" "" language "${locale}")
  varnook_add_wine_prefix(user_${language} "VARNOOK_WINE_USER_LOCALE=${locale}")
endforeach()

# varnook_add_wine_test(NAME target [LOCALE locale] [USER_LOCALE locale]
# [args...]): one CTest test that runs the Windows program under Wine (the
# target's emulator), with a time-out as a backstop; in ja_JP.UTF-8 unless
# LOCALE names one of VARNOOK_OTHER_WINE_LOCALES, the user's locale the same
# unless USER_LOCALE names one of VARNOOK_WINE_USER_LOCALES (with the
# Japanese system's only). A crash ends the program at once (the prefix has
# no crash dialog; the stand-in's programs report it and exit), so the
# time-out catches hangs only: 150 s, about three times the slowest test (the
# soak).
function(varnook_add_wine_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LOCALE;USER_LOCALE" "")
  add_test(NAME ${name} COMMAND ${target} ${arg_UNPARSED_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 150)
  if(arg_USER_LOCALE AND arg_USER_LOCALE IN_LIST VARNOOK_WINE_USER_LOCALES AND NOT arg_LOCALE)
    string(REGEX REPLACE "\\..*$" "" language "${arg_USER_LOCALE}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_user_${language}
                         ENVIRONMENT "VARNOOK_WINE_USER_LOCALE=${arg_USER_LOCALE}")
  elseif(arg_USER_LOCALE)
    message(FATAL_ERROR "varnook_add_wine_test(${name}): no Wine prefix for user locale ${arg_USER_LOCALE}")
  elseif(NOT arg_LOCALE OR arg_LOCALE STREQUAL "ja_JP.UTF-8")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  elseif(arg_LOCALE IN_LIST VARNOOK_OTHER_WINE_LOCALES)
    string(REGEX REPLACE "\\..*$" "" language "${arg_LOCALE}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_${language}
                         ENVIRONMENT "VARNOOK_WINE_LOCALE=${arg_LOCALE}")
  else()
    message(FATAL_ERROR "varnook_add_wine_test(${name}): no Wine prefix for locale ${arg_LOCALE}")
  endif()
endfunction()
