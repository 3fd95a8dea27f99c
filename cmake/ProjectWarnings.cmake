# Warnings are errors for everything the project writes. A CEF distribution's headers come in as a
# system include folder, so these cover our code only. Compiler options only: the resource
# compiler takes none of them.
function(project_warnings target)
  if(MSVC)
    # C4100 (unreferenced parameter) is off as -Wno-unused-parameter is below: overrides of
    # handler methods keep the names of the parameters they ignore.
    set(warnings /W4 /WX /wd4100)
  else()
    set(warnings -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter -Werror)
  endif()
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${warnings}>")
endfunction()
