# Run by CTest (cmake -P): configures and builds the cross project, makes a
# Wine prefix of its own under the build folder on first use, and runs the
# Windows test executable under Wine. Fails when any step or test fails.
#
# Inputs: SOURCE_DIR, BINARY_DIR, TOOLCHAIN_FILE, GENERATOR, WINE, WINESERVER.

set(cross_dir "${BINARY_DIR}/cross")
set(prefix "${BINARY_DIR}/wineprefix")
set(ready_stamp "${prefix}/.sonorix-ready")
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)

function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} failed: ${result}")
    endif()
endfunction()

run_step("Configuring the Windows cross build"
    ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${cross_dir}" -G "${GENERATOR}"
    "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
run_step("Building the Windows tests" ${CMAKE_COMMAND} --build "${cross_dir}" --parallel ${jobs})

# A quiet Wine of our own: no console noise, no display, no offer to install
# Mono or Gecko, no desktop menu entries, a fixed locale.
set(ENV{WINEPREFIX} "${prefix}")
set(ENV{WINEARCH} win64)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=;winemenubuilder.exe=d")
set(ENV{LC_ALL} C)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

function(stop_wine)
    execute_process(COMMAND "${WINESERVER}" -k OUTPUT_QUIET ERROR_QUIET)
endfunction()

if(NOT EXISTS "${ready_stamp}")
    file(REMOVE_RECURSE "${prefix}")
    message(STATUS "Preparing the Wine prefix ${prefix}")
    execute_process(COMMAND "${WINE}" wineboot -i RESULT_VARIABLE result TIMEOUT 180
                    OUTPUT_QUIET)
    execute_process(COMMAND "${WINESERVER}" -w TIMEOUT 120)
    if(NOT result EQUAL 0)
        stop_wine()
        message(FATAL_ERROR "Preparing the Wine prefix failed: ${result}")
    endif()
    file(TOUCH "${ready_stamp}")
endif()

execute_process(COMMAND "${WINE}" "${cross_dir}/sonorix_windows_tests.exe"
                RESULT_VARIABLE result TIMEOUT 300)
# Leave no Wine process behind: wait for the server to finish, end it when
# the run timed out.
if(result MATCHES "^[0-9]+$")
    execute_process(COMMAND "${WINESERVER}" -w TIMEOUT 60 RESULT_VARIABLE waited)
    if(NOT waited EQUAL 0)
        stop_wine()
    endif()
else()
    stop_wine()
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Windows tests failed under Wine: ${result}")
endif()
