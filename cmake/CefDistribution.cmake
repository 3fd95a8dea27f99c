# The shell against a CEF 3.2623 binary distribution at CEF_ROOT, in the distribution's layout:
#   include/           public headers: a system include folder, so our warnings stay on our code
#   libcef_dll/        sources of the wrapper library, built here as the distribution intends
#   Release/, Debug/   libcef.dll with its import library libcef.lib, cef_sandbox.lib, the other
#                      DLLs, the V8 snapshot files (and wow_helper.exe in 32-bit distributions)
#   Resources/         the .pak files, icudtl.dat, locales/
# Defines what the shell links (`cef`, with the wrapper library `cef_dll_wrapper`) and installs
# the runtime files beside client.exe.

foreach(entry include/cef_app.h libcef_dll Release/libcef.lib Release/cef_sandbox.lib Resources)
  if(NOT EXISTS "${CEF_ROOT}/${entry}")
    message(FATAL_ERROR "CEF_ROOT (${CEF_ROOT}) is not a CEF binary distribution: ${entry} is missing")
  endif()
endforeach()

# Debug builds use the Debug folder (libraries made for the debug runtime), all others Release.
set(CEF_CONFIG_DIR "$<IF:$<CONFIG:Debug>,Debug,Release>")

# The file list differs between distributions, so the wrapper's sources are gathered. Not our
# code: built without our warnings, with the distribution's defines for the wrapper side of the
# libcef.dll boundary.
file(GLOB_RECURSE CEF_WRAPPER_SOURCES CONFIGURE_DEPENDS "${CEF_ROOT}/libcef_dll/*.cc")
add_library(cef_dll_wrapper STATIC ${CEF_WRAPPER_SOURCES})
target_include_directories(cef_dll_wrapper SYSTEM PUBLIC "${CEF_ROOT}")
target_compile_definitions(cef_dll_wrapper PRIVATE WRAPPING_CEF_SHARED PUBLIC USING_CEF_SHARED)

add_library(cef INTERFACE)
target_link_libraries(cef INTERFACE
  cef_dll_wrapper
  "${CEF_ROOT}/${CEF_CONFIG_DIR}/libcef.lib"
  # The sandbox, and the system libraries it calls. It makes client.exe export
  # IsSandboxedProcess and GetHandleVerifier.
  "${CEF_ROOT}/${CEF_CONFIG_DIR}/cef_sandbox.lib"
  dbghelp psapi version winmm)

# What the runtime loads from the program's folder: every DLL of the configuration's folder, the
# V8 snapshot files (.bin), wow_helper.exe, and all of Resources/ (.pak files, icudtl.dat,
# locales/). Import and static libraries stay behind.
install(DIRECTORY "${CEF_ROOT}/${CEF_CONFIG_DIR}/" DESTINATION .
        FILES_MATCHING PATTERN "*.dll" PATTERN "*.bin" PATTERN "*.dat" PATTERN "*.exe")
install(DIRECTORY "${CEF_ROOT}/Resources/" DESTINATION .)
