# The layer check on a small tree of its own: includes the table allows pass,
# each planted include against it is named, and only those.
#   cmake -DCHECK=<cmake/IncludeCheck.cmake> -P IncludeCheckTest.cmake
set(root $ENV{TMPDIR})
if(NOT root)
    set(root /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(tree ${root}/tnwk-layers-${suffix})

function(put path text)
    file(WRITE ${tree}/${path} "${text}\n")
endfunction()
function(run_check out_rc out_err)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

put(host/Good.cpp "#include \"host/Good.h\"\n#include \"shell/runtime/Err.h\"\n#include \"platform/Files.h\"\n#include <vector>")
put(host/tests/GoodTest.cpp "#include \"testing/TempDir.h\"\n#include \"host/Good.h\"")
put(forms/detail/Inner.h "#include \"forms/Form.h\"")
put(environment/Window.cpp "#include \"forms/Form.h\"\n#include \"shell/addin/Connect.h\"\n#include \"host/Project.h\"")
run_check(rc err)
if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE ${tree})
    message(FATAL_ERROR "a tree within the layers was refused:\n${err}")
endif()

set(planted
    "host/Planted.cpp|cli/CommandSupport.h"           # a lower layer reaching up
    "generator/Planted.cpp|forms/Form.h"              # windows below the windowed layers
    "shell/runtime/Planted.h|support_form/frmErrMn.h" # the run time reaching the support form
    "analysis/tests/PlantedTest.cpp|cli/tests/Fixture.h" # a test into another folder's tests
    "util/tests/PlantedTest.cpp|support_form/tests/SupportFormFixture.h" # ... not into testing/
)
foreach(p IN LISTS planted)
    string(REPLACE "|" ";" p "${p}")
    list(GET p 0 file)
    list(GET p 1 included)
    put(${file} "#include <string>\n#include \"${included}\"")
endforeach()
run_check(rc err)
file(REMOVE_RECURSE ${tree})
if(rc EQUAL 0)
    message(FATAL_ERROR "planted includes against the layers passed the check")
endif()
foreach(p IN LISTS planted)
    string(REPLACE "|" ";" p "${p}")
    list(GET p 0 file)
    list(GET p 1 included)
    string(FIND "${err}" "${file}: includes \"${included}\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the check did not name ${file} including ${included}:\n${err}")
    endif()
endforeach()
foreach(good host/Good.cpp host/tests/GoodTest.cpp forms/detail/Inner.h environment/Window.cpp)
    string(FIND "${err}" "${good}:" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the check named ${good}, which keeps to the layers:\n${err}")
    endif()
endforeach()
